#pragma once

// Mutations of a saved state for the fuzz tests of its restore, in plain C++ so
// that the raw VST3 host can use them too. A state starts with the processor's
// blob: "VC2!", the text length (32-bit little-endian), the text and a zero
// byte; whatever follows it (a host's trailer) stays as it is.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace ferrowen::test::mutations
{
    inline std::size_t pick (std::mt19937& random, std::size_t upTo)
    {
        return std::uniform_int_distribution<std::size_t> (0, upTo) (random);
    }

    inline char anyByte (std::mt19937& random)
    {
        return static_cast<char> (std::uniform_int_distribution<int> (0, 255) (random));
    }

    inline std::uint32_t textLengthOf (const std::vector<char>& state)
    {
        std::uint32_t length = 0;

        for (std::size_t i = 0; i < 4 && 4 + i < state.size(); ++i)
            length |= static_cast<std::uint32_t> (static_cast<unsigned char> (state[4 + i])) << (8 * i);

        return length;
    }

    inline void setTextLength (std::vector<char>& state, std::uint32_t length)
    {
        for (std::size_t i = 0; i < 4 && 4 + i < state.size(); ++i)
            state[4 + i] = static_cast<char> ((length >> (8 * i)) & 0xff);
    }

    // Bytes changed with no regard to the format.
    inline std::vector<char> mutateBytes (std::vector<char> state, std::mt19937& random)
    {
        switch (pick (random, 5))
        {
            case 0: // flipped bits
                for (auto n = 1 + pick (random, 7); n > 0 && ! state.empty(); --n)
                    state[pick (random, state.size() - 1)] ^= static_cast<char> (1 << pick (random, 7));
                break;

            case 1: // overwritten bytes, anywhere
                for (auto n = 1 + pick (random, 3); n > 0 && ! state.empty(); --n)
                    state[pick (random, state.size() - 1)] = anyByte (random);
                break;

            case 2: // truncated
                state.resize (pick (random, state.size()));
                break;

            case 3: // extended with junk
                for (auto n = 1 + pick (random, 63); n > 0; --n)
                    state.push_back (anyByte (random));
                break;

            case 4: // another length field
                if (state.size() >= 8)
                    for (std::size_t i = 4; i < 8; ++i)
                        state[i] = anyByte (random);
                break;

            default: // a character of the text replaced by one that matters to XML
                if (state.size() > 9)
                    state[8 + pick (random, state.size() - 10)] = "<>\"/=& \0"[pick (random, 7)];
                break;
        }

        return state;
    }

    inline std::string repeated (const std::string& text, std::size_t times)
    {
        std::string result;

        for (std::size_t i = 0; i < times; ++i)
            result += text;

        return result;
    }

    template <size_t size>
    const char* anyOf (const char* const (&texts)[size], std::mt19937& random)
    {
        return texts[pick (random, size - 1)];
    }

    // One of XML's constructs, whole or broken, as text to put into a document.
    inline std::string anyXmlConstruct (std::mt19937& random)
    {
        switch (pick (random, 7))
        {
            case 0: // deeply nested, sometimes left open
            {
                static const std::size_t depths[] { 2, 31, 32, 33, 500 };
                const auto depth = depths[pick (random, std::size (depths) - 1)];
                return repeated ("<d>", depth) + (pick (random, 3) == 0 ? "" : repeated ("</d>", depth));
            }

            case 1: // wide
                return repeated ("<w note=\"extra\"/>", 1 + pick (random, 600));

            case 2: // many attributes on one element
            {
                static const std::size_t counts[] { 2, 63, 64, 65, 300 };
                std::string element ("<m");

                for (std::size_t i = 0, n = counts[pick (random, std::size (counts) - 1)]; i < n; ++i)
                    element += " a" + std::to_string (i) + "=\"\"";

                return element + "/>";
            }

            case 3: // processing instructions, and what may follow them
            {
                static const char* const instructions[] { "<?pi x?>", "<?xml version=\"1.0\"?>", "<?", "?>" };
                static const char* const after[] { "", "t", "&#0;", " " };
                return std::string (anyOf (instructions, random)) + anyOf (after, random);
            }

            case 4: // comments and CDATA sections
            {
                static const char* const texts[] { "<!-- note -->", "<!---->", "<!--", "-->", "<![CDATA[a<b&c]]>", "<![CDATA[", "]]>" };
                return anyOf (texts, random);
            }

            case 5: // document types and entities
            {
                static const char* const texts[] {
                    "<!DOCTYPE PARAMETERS>", "<!DOCTYPE PARAMETERS [<!ENTITY e \"&e;\">]>", "<!ENTITY e \"x\">",
                    "&e;", "&xe;", "&amp;", "&AMP;", "&quot;", "&lt", "&", "&<a>;",
                };
                return anyOf (texts, random);
            }

            case 6: // character references, a few or very many
            {
                if (pick (random, 3) == 0)
                    return repeated ("&#x3042;", std::size_t (1) << pick (random, 17));

                static const char* const texts[] {
                    "&#", "&#x", "&#;", "&#x;", "&#0;", "&#x0;", "&#9;", "&#65;", "&#x41;", "&#xD800;", "&#x10FFFF;",
                    "&#x110000;", "&#xFFFFFFFF;", "&#x123456789;", "&#99999999999999;", "&#000000000065;", "&#0000000000065;",
                };
                return anyOf (texts, random);
            }

            default: // elements and attributes
            {
                static const char* const texts[] {
                    "<a>", "</a>", "<a/>", "< a/>", "<a b=\"1\" b=\"2\"/>", "<a b=\"<\"/>", " value=\"1\"",
                    " base64:value=\"4.AAAAAA\"", " value=\"nan\"", " value=\"812.0\"",
                };
                return anyOf (texts, random);
            }
        }
    }

    // Text put in at a byte of the text, or taking the place of some of it; the
    // length field follows.
    inline std::vector<char> withTextReplaced (std::vector<char> state, std::size_t at, std::size_t count, const std::string& text)
    {
        state.erase (state.begin() + static_cast<std::ptrdiff_t> (at), state.begin() + static_cast<std::ptrdiff_t> (at + count));
        state.insert (state.begin() + static_cast<std::ptrdiff_t> (at), text.begin(), text.end());
        setTextLength (state, textLengthOf (state) + static_cast<std::uint32_t> (text.size()) - static_cast<std::uint32_t> (count));
        return state;
    }

    // Whether the length field and the bytes leave room for a whole text.
    inline bool hasWholeText (const std::vector<char>& state)
    {
        return state.size() >= 9 && textLengthOf (state) <= state.size() - 9;
    }

    // One attribute's value, in a text that the plug-in wrote, replaced by a
    // value out of the ordinary.
    inline std::vector<char> replaceAttributeValue (std::vector<char> state, std::mt19937& random)
    {
        static const char* const values[] { "812.0", "-5", "1e999", "-inf", "nan", "33.333", "4.2e1", " 7", "", "abc", "0x10", "2" };

        if (! hasWholeText (state))
            return state;

        const std::string text (state.begin() + 8, state.begin() + 8 + textLengthOf (state));
        std::vector<std::size_t> starts;

        for (auto at = text.find ("=\""); at != std::string::npos; at = text.find ("=\"", at + 1))
            starts.push_back (at + 2);

        if (starts.empty())
            return state;

        const auto start = starts[pick (random, starts.size() - 1)];
        const auto end = text.find ('"', start);

        if (end == std::string::npos)
            return state;

        return withTextReplaced (std::move (state), 8 + start, end - start, values[pick (random, std::size (values) - 1)]);
    }

    // A construct put into the text, right after a '>' (among elements) or at
    // any byte of it.
    inline std::vector<char> insertXmlConstruct (std::vector<char> state, std::mt19937& random)
    {
        const auto length = textLengthOf (state);

        if (! hasWholeText (state))
            return state;

        std::size_t at = 8 + pick (random, length);

        if (pick (random, 1) == 0)
        {
            std::vector<std::size_t> afterTags;

            for (std::size_t i = 8; i < 8 + length; ++i)
                if (state[i] == '>')
                    afterTags.push_back (i + 1);

            if (! afterTags.empty())
                at = afterTags[pick (random, afterTags.size() - 1)];
        }

        return withTextReplaced (std::move (state), at, 0, anyXmlConstruct (random));
    }

    // Either of the two above.
    inline std::vector<char> mutateXml (std::vector<char> state, std::mt19937& random)
    {
        return pick (random, 3) == 0 ? replaceAttributeValue (std::move (state), random)
                                     : insertXmlConstruct (std::move (state), random);
    }
}
