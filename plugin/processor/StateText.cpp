#include "StateText.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
    using juce::CharacterFunctions;
    using juce::juce_wchar;

    // The characters of names as JUCE's XML reader takes them.
    bool isNameCharacter (juce_wchar c)
    {
        if (c < 128)
            return CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';

        return c >= 160 && CharacterFunctions::isLetterOrDigit (c);
    }

    // Walks the text character by character as JUCE decodes it, so that no
    // encoding of a markup character slips past. Nesting is counted, not
    // recursed into.
    class StateTextScanner
    {
    public:
        explicit StateTextScanner (const juce::String& text) : next (text.getCharPointer()) {}

        bool acceptsDocument() { return skipProlog() && readRootElement(); }

    private:
        bool startsWith (const char* literal) const
        {
            return CharacterFunctions::compareUpTo (next, juce::CharPointer_ASCII (literal), (int) std::strlen (literal)) == 0;
        }

        bool skipPast (const char* literal)
        {
            const auto index = next.indexOf (juce::CharPointer_ASCII (literal));

            if (index < 0)
                return false;

            next += index + (int) std::strlen (literal);
            return true;
        }

        // Sections that JUCE's reader steps over whole, finding their end as here.
        struct Section { const char* open; const char* close; };
        static constexpr Section comment { "<!--", "-->" }, instruction { "<?", "?>" }, characterData { "<![CDATA[", "]]>" };

        enum class Skipped { nothing, section, unclosedSection };

        Skipped skipSection (std::initializer_list<Section> sections)
        {
            for (const auto& section : sections)
            {
                if (startsWith (section.open))
                {
                    next += (int) std::strlen (section.open);
                    return skipPast (section.close) ? Skipped::section : Skipped::unclosedSection;
                }
            }

            return Skipped::nothing;
        }

        void skipWhiteSpace()
        {
            while (CharacterFunctions::isWhitespace (*next))
                ++next;
        }

        void skipName()
        {
            while (isNameCharacter (*next))
                ++next;
        }

        bool skipProlog()
        {
            for (;;)
            {
                skipWhiteSpace();

                switch (skipSection ({ comment, instruction }))
                {
                    case Skipped::section:         break;
                    case Skipped::unclosedSection: return false;
                    case Skipped::nothing:         return *next == '<' && isNameCharacter (next[1]);
                }
            }
        }

        // From the root's start tag to its end tag.
        bool readRootElement()
        {
            int depth = 0;

            do
            {
                bool isEmpty = false;

                if (! readStartTag (isEmpty) || (! isEmpty && ++depth > maximumStateNesting))
                    return false;

                // The content of the open elements, up to the next start tag.
                while (depth > 0)
                {
                    const auto c = *next;

                    if (c == 0)
                        return false;

                    if (c == '&')
                    {
                        if (! readReference())
                            return false;

                        continue;
                    }

                    if (c != '<')
                    {
                        ++next;
                        continue;
                    }

                    const auto skipped = skipSection ({ comment, characterData });

                    if (skipped == Skipped::unclosedSection)
                        return false;

                    if (skipped == Skipped::section)
                        continue;

                    if (next[1] == '/')
                    {
                        if (! readEndTag())
                            return false;

                        --depth;
                        continue;
                    }

                    // A start tag; anything else is a processing instruction, a
                    // declaration or a stray '<'.
                    if (! isNameCharacter (next[1]))
                        return false;

                    break;
                }
            }
            while (depth > 0);

            return true;
        }

        bool readStartTag (bool& isEmpty)
        {
            ++next;
            skipName();

            for (int attributes = 0;; ++attributes)
            {
                skipWhiteSpace();

                if (*next == '/' && next[1] == '>')
                {
                    next += 2;
                    isEmpty = true;
                    return true;
                }

                if (*next == '>')
                {
                    ++next;
                    isEmpty = false;
                    return true;
                }

                if (attributes == maximumStateAttributes || ! isNameCharacter (*next))
                    return false;

                skipName();
                skipWhiteSpace();

                if (*next != '=')
                    return false;

                ++next;
                skipWhiteSpace();

                if (! readQuotedValue())
                    return false;
            }
        }

        // JUCE's reader builds the value by appending each run of text and each
        // reference to it, and every append copies the whole value so far: the
        // bytes copied are counted over the whole text, and kept within bounds.
        bool readQuotedValue()
        {
            const auto quote = *next;

            if (quote != '"' && quote != '\'')
                return false;

            ++next;
            juce::uint64 valueBytes = 0;

            for (;;)
            {
                const auto c = *next;

                if (c == quote)
                {
                    ++next;
                    return true;
                }

                if (c == 0 || c == '<')
                    return false;

                bytesCopied += valueBytes;

                if (bytesCopied > maximumBytesCopied)
                    return false;

                if (c == '&')
                {
                    if (! readReference())
                        return false;

                    valueBytes += 4;    // the most a character takes
                    continue;
                }

                for (auto d = c; d != quote && d != '&' && d != '<' && d != 0; d = *++next)
                    valueBytes += juce::CharPointer_UTF8::getBytesRequiredFor (d);
            }
        }

        // JUCE skips to the first '>' whatever the name.
        bool readEndTag()
        {
            next += 2;
            skipName();
            skipWhiteSpace();

            if (*next != '>')
                return false;

            ++next;
            return true;
        }

        // Digits beyond JUCE's reader's limits (12 decimal, 8 hexadecimal) it
        // reads as something else; U+0000 and values beyond U+10FFFF are no
        // characters. Named entities as JUCE compares them, in any letter case.
        bool readReference()
        {
            ++next;

            if (*next == '#')
            {
                ++next;
                const auto isHex = *next == 'x' || *next == 'X';

                if (isHex)
                    ++next;

                const auto base = isHex ? 16u : 10u;
                const auto maximumDigits = isHex ? 8 : 12;
                juce::uint64 value = 0;
                int digits = 0;

                for (;; ++next)
                {
                    const auto c = *next;
                    const auto digit = isHex ? CharacterFunctions::getHexDigitValue (c)
                                             : (c >= '0' && c <= '9' ? (int) (c - '0') : -1);

                    if (digit < 0)
                        break;

                    if (++digits > maximumDigits)
                        return false;

                    value = std::min<juce::uint64> (value * base + (juce::uint64) digit, 0x110000);
                }

                if (digits == 0 || *next != ';')
                    return false;

                ++next;
                return value >= 1 && value <= 0x10ffff;
            }

            for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            {
                const auto length = (int) std::strlen (name);

                if (next.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
                {
                    next += length;
                    return true;
                }
            }

            return false;
        }

        // Reached by one value of some 23,000 references, far beyond any value
        // of a state but a few milliseconds of JUCE's reader on Linux and well
        // under a second on Windows, whose heap makes the copying many times
        // slower; millions of references would take it minutes.
        static constexpr juce::uint64 maximumBytesCopied = juce::uint64 (1) << 30;

        juce::String::CharPointerType next;
        juce::uint64 bytesCopied = 0;
    };
}

bool isSafeStateText (const juce::String& text)
{
    return StateTextScanner (text).acceptsDocument();
}
