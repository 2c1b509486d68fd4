/*
 * Exercises the processor's save and restore of state. A saved blob holds the magic "VC2!", a
 * 32-bit little-endian length and a NUL-terminated XML text whose PARAMETERS root holds a PARAM
 * element per parameter. Tests build blobs with stateBlob and parametersDocument, restore them
 * with restoreState, and compare parameterValues, the saved bytes and the recorded listener calls
 * before and after. Refused blobs must leave parameters, saved tree and the running engine's slice
 * untouched. Accepted documents must clamp and snap values to the parameter ranges, keep unknown
 * content and pass expectSavedEqualsPlaying. RunningProcessor exposes writePosition so a test can
 * see whether a restore restarted the slice.
 */
#include "SavedStateChecks.h"
#include "support/StateMutations.h"
#include "support/TestHelpers.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace ferrowen::test;

namespace
{
    // The declaration as the save writes it, including the space before the root; textOf
    // comparisons depend on it byte for byte.
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";

    // Every value away from its default, so a reset to a default shows.
    const ParameterValues marked { 750.0f, 4.0f, 0.0f, 1500.0f, 42.0f };

    // The values as a processor holds them once they are set. JUCE keeps them
    // normalised, so a value can come back a rounding step away from its literal
    // (a host setting 1234.56 Hz gets 1234.5599); a restore takes the same path.
    ParameterValues asHeld (const ParameterValues& values)
    {
        // A fresh processor per call, so only the given values, not any earlier state, shape the
        // result.
        MGFerrowenReverseEffectAudioProcessor processor;
        setParameters (processor, values);
        return parameterValues (processor);
    }

    std::string textOf (const std::vector<char>& blob)
    {
        // Skips the 4 magic bytes and the 4 length bytes and drops the final terminator. The blob
        // must be well formed and at least 9 bytes long.
        return { blob.begin() + 8, blob.end() - 1 };
    }

    std::vector<char> withLengthField (std::vector<char> blob, juce::uint32 length)
    {
        for (int i = 0; i < 4; ++i)
            blob[(size_t) (4 + i)] = static_cast<char> ((length >> (8 * i)) & 0xff);

        return blob;
    }

    using mutations::repeated;

    std::string parametersDocument (const std::string& children, const std::string& root = "PARAMETERS")
    {
        // Any root name can be given, to build a document for a different plug-in or with a
        // different letter case.
        return declaration + "<" + root + ">" + children + "</" + root + ">";
    }

    std::string attributes (int count)
    {
        std::string result;

        // Empty attributes named a0, a1 and so on. Elements with 64 restore and elements with 65
        // are refused, so this probes that limit.
        for (int i = 0; i < count; ++i)
            result += " a" + std::to_string (i) + "=\"\"";

        return result;
    }

    // As JUCE writes a binary property into an attribute named "base64:...".
    std::string base64Of (const std::string& bytes)
    {
        return juce::MemoryBlock (bytes.data(), bytes.size()).toBase64Encoding().toStdString();
    }

    // A prepared processor whose transport plays, so that the engine's slice
    // position shows whether a restore restarted it.
    struct RunningProcessor : PreparedProcessor
    {
        static constexpr int blockSize = 512;

        // 44100 Hz and 512-sample blocks.
        RunningProcessor() : PreparedProcessor (44100.0, blockSize) {}

        void runBlock()
        {
            auto block = noiseBlock (2, blockSize, 7);
            process (block);
        }

        // Grows by 512 each block while nothing restarts the slice, and drops back to one block's
        // worth after a restart.
        int slicePosition() const { return processor.reverseEngine.writePosition; }
    };
}

TEST (SavedState, FreshSaveIsTheDefaultsInIdOrder)
{
    MGFerrowenReverseEffectAudioProcessor processor;

    // The block starts larger than the save needs and filled with 0xee. The length check below
    // then shows the save resizes it to exactly the blob, with none of the filler left.
    juce::MemoryBlock block (4096);
    block.fillWith (0xee);
    processor.getStateInformation (block);

    const auto* bytes = static_cast<const char*> (block.getData());
    const std::vector<char> blob (bytes, bytes + block.getSize());

    ASSERT_GT (blob.size(), 9u);
    EXPECT_EQ (std::string (blob.begin(), blob.begin() + 4), "VC2!");
    // The length counts the text without its terminator: the total minus 8 header bytes minus 1.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (blob.data() + 4), (juce::uint32) blob.size() - 9);
    EXPECT_EQ (blob.back(), 0);
    // Elements are sorted by id, and each value is written with at least one decimal place.
    EXPECT_EQ (textOf (blob),
               declaration
                   + "<PARAMETERS>"
                     "<PARAM id=\"filter\" value=\"20000.0\"/>"
                     "<PARAM id=\"mix\" value=\"100.0\"/>"
                     "<PARAM id=\"sync\" value=\"1.0\"/>"
                     "<PARAM id=\"timeBpm\" value=\"13.0\"/>"
                     "<PARAM id=\"timeFree\" value=\"200.0\"/>"
                     "</PARAMETERS>");
}

TEST (SavedState, SaveRestoresIntoANewProcessorExactly)
{
    MGFerrowenReverseEffectAudioProcessor saver;
    // 1234.56 and 33.33 do not land exactly on stored values, so the round trip is compared
    // against the saver's held values, not the literals.
    setParameters (saver, { 1999.0f, 19.0f, 0.0f, 1234.56f, 33.33f });
    const auto blob = savedState (saver);

    RunningProcessor restorer;
    restoreState (restorer.processor, blob);

    EXPECT_EQ (parameterValues (restorer.processor), parameterValues (saver));
    // A processor restored from the blob saves the very same bytes.
    EXPECT_EQ (savedState (restorer.processor), blob);

    // The engine follows at the next block.
    restorer.runBlock();
    const auto& engine = restorer.processor.reverseEngine;
    // The engine's fields are read back in ParameterValues order: timeFree, timeBpm, sync, filter,
    // mix.
    EXPECT_EQ ((ParameterValues { engine.timeFree, engine.timeBpm, engine.sync, engine.filter, engine.mix }),
               parameterValues (saver));
}

// Each blob fails one test of the restore; none may change parameters, tree or
// engine, or read beyond its size.
TEST (SavedState, RefusedBlobsChangeNothing)
{
    MGFerrowenReverseEffectAudioProcessor source;
    const auto valid = savedState (source);
    const auto validText = textOf (valid);

    // The first n bytes of a good blob, for cuts at any point.
    const auto prefix = [&] (size_t n) { return std::vector<char> (valid.begin(), valid.begin() + (long) n); };

    auto wrongMagic = valid;
    // The magic is compared exactly: a changed last byte or a lower-case first byte are both
    // refused.
    wrongMagic[3] = '?';

    auto lowerMagic = valid;
    lowerMagic[0] = 'v';

    auto emptyText = valid;
    // A zero as the first text byte leaves an empty text, whatever the length field says.
    emptyText[8] = 0;

    // Each document below would set mix to 3 if it were restored.
    const std::string mix3 = R"(<PARAM id="mix" value="3"/>)";

    // Nesting 33 deep with the root and 65 attributes are each one past what
    // DocumentsWithXmlsOtherConstructsRestore accepts, so these two cases pin the limits exactly.
    std::vector<std::pair<std::string, std::vector<char>>> cases {
        { "no bytes", {} },
        { "one byte", prefix (1) },
        { "magic only", prefix (4) },
        { "header only", prefix (8) },
        { "wrong magic", wrongMagic },
        { "magic in lower case", lowerMagic },
        { "length 0", withLengthField (valid, 0) },
        { "length with top bit set", withLengthField (valid, 0x80000000u) },
        { "length -1", withLengthField (valid, 0xffffffffu) },
        { "text starts with a zero byte", emptyText },
        { "text cut inside the document", prefix (valid.size() / 2) },
        { "length cuts the document short", withLengthField (valid, (juce::uint32) validText.size() / 2) },
        { "plain text", stateBlob ("hello") },
        { "declaration only", stateBlob (declaration) },
        { "root PARAM", stateBlob (declaration + "<PARAM id=\"mix\" value=\"3\"/>") },
        { "root of another plug-in", stateBlob (parametersDocument ("<PARAM id=\"mix\" value=\"3\"/>", "STATE")) },
        { "invalid UTF-8 before the root", stateBlob ("\xff\xfe<PARAMETERS></PARAMETERS>") },
        { "invalid UTF-8 in a value", stateBlob (parametersDocument ("<PARAM id=\"mix\" value=\"1\xb3.0\"/>")) },
        { "multi-byte sequence cut by the end of the text", stateBlob (declaration + "<PARAMETERS>\xf4") },
        { "multi-byte sequence cut by the end of the blob", std::vector<char> { 'V', 'C', '2', '!', 2, 0, 0, 0, '<', '\xf0' } },
        { "a few megabytes of junk", stateBlob (std::string (3 << 20, '<')) },
        { "elements nested 200000 deep", stateBlob (parametersDocument (repeated ("<a>", 200000) + repeated ("</a>", 200000))) },
        { "elements nested 33 deep", stateBlob (parametersDocument (mix3 + repeated ("<a>", 32) + repeated ("</a>", 32))) },
        { "an element with 65 attributes", stateBlob (parametersDocument (mix3 + "<a" + attributes (65) + "/>")) },

        // JUCE's reader loops for ever, recurses without end or reads past the text.
        { "processing instruction before text", stateBlob (declaration + "<PARAMETERS><?pi x?>t</PARAMETERS>") },
        { "processing instruction before a character reference", stateBlob (declaration + "<PARAMETERS><?pi x?>&#0;</PARAMETERS>") },
        { "processing instruction among elements", stateBlob (parametersDocument (mix3 + "<?pi x?>")) },
        { "self-referencing entity", stateBlob ("<!DOCTYPE PARAMETERS [<!ENTITY e \"&xe;\">]>"
                                                "<PARAMETERS><PARAM id=\"mix\" value=\"&e;\"/></PARAMETERS>") },
        { "document type", stateBlob (declaration + "<!DOCTYPE PARAMETERS>" + parametersDocument (mix3).substr (declaration.size())) },

        // References that are not XML's and that JUCE reads as something else.
        { "character reference without semicolon", stateBlob (parametersDocument (R"(<PARAM id="mix" value="&#51"/>)")) },
        { "entity without semicolon", stateBlob (parametersDocument (mix3 + "&amp")) },
        { "undeclared entity", stateBlob (parametersDocument (R"(<PARAM id="mix" value="&three;"/>)")) },
        { "entity name running to a far semicolon", stateBlob (parametersDocument (mix3 + "&<a>;")) },
        { "reference to character 0", stateBlob (parametersDocument (R"(<PARAM id="mix" value="3&#0;"/>)")) },
        { "reference beyond U+10FFFF", stateBlob (parametersDocument (R"(<PARAM id="mix" value="3&#x110000;"/>)")) },
        { "reference with more digits than JUCE reads", stateBlob (parametersDocument (R"(<PARAM id="mix" value="&#0000000000051;"/>)")) },
        { "'<' in an attribute value", stateBlob (parametersDocument (R"(<PARAM id="mix" value="3" note="<"/>)")) },
        { "an attribute value of 200,000 references",
          stateBlob (parametersDocument (R"(<PARAM id="mix" value="3" note=")" + repeated ("&lt;", 200000) + "\"/>")) },

        // Names the same attribute twice: JUCE plays the first and saves the last.
        { "attribute named twice", stateBlob (parametersDocument (R"(<PARAM id="mix" value="10" value="90"/>)")) },
        { "attribute beside its base64 form",
          stateBlob (parametersDocument (R"(<PARAM id="mix" value="10" base64:value=")" + base64Of ("90") + "\"/>")) },
    };

    // JUCE's reader steps over the text's terminator; AddressSanitizer sees it
    // where the terminator ends JUCE's block, which rounds its size up to 4 bytes.
    for (const auto* padding : { "", " ", "  ", "   " })
    {
        // Two cuts are tried for each padding: after the root's content, and inside an attribute
        // value.
        cases.push_back ({ "text ending in a cut character reference, padded by " + std::to_string (std::strlen (padding)),
                           stateBlob (declaration + padding + "<PARAMETERS>" + mix3 + "&#x") });
        cases.push_back ({ "value ending in a cut character reference, padded by " + std::to_string (std::strlen (padding)),
                           stateBlob (declaration + padding + R"(<PARAMETERS><PARAM id="mix" value="3&#x)") });
    }

    for (const auto& [name, blob] : cases)
    {
        // A fresh processor for each case, set to the marked values and run one block so the
        // engine has a slice in progress.
        RunningProcessor running;
        setParameters (running.processor, marked);
        running.runBlock();

        const auto held = parameterValues (running.processor);
        const auto tree = savedState (running.processor);
        // Records parameter listener calls made from here on; a refused blob must cause none.
        ChangeRecorder recorder (running.processor.parameters);

        restoreState (running.processor, blob);
        // Running a block after the restore lets the engine pick up any change it might have made.
        running.runBlock();

        EXPECT_EQ (parameterValues (running.processor), held) << name;
        EXPECT_EQ (savedState (running.processor), tree) << name;
        EXPECT_TRUE (recorder.changed.isEmpty()) << name;
        // Two blocks with no restart between them give 1024; a restore that restarted the slice
        // would leave 512.
        EXPECT_EQ (running.slicePosition(), 2 * RunningProcessor::blockSize) << name;
    }

    // A negative size with the bytes of a good blob behind it.
    MGFerrowenReverseEffectAudioProcessor processor;
    setParameters (processor, marked);
    // A negative size is refused even though the bytes behind it form a good blob, so the marked
    // values stay as held.
    processor.setStateInformation (valid.data(), -(int) valid.size());
    EXPECT_EQ (parameterValues (processor), asHeld (marked));
}

// Blobs that differ from a saved one only where the restore does not look.
TEST (SavedState, AcceptedBlobVariants)
{
    MGFerrowenReverseEffectAudioProcessor source;
    setParameters (source, { 321.0f, 7.0f, 0.0f, 555.55f, 12.34f });
    const auto valid = savedState (source);
    const auto expected = parameterValues (source);

    auto trailingBytes = valid;
    // Junk, an invalid byte, a zero and '<' after the saved terminator. The text ends at that
    // terminator, so what follows is never read as XML.
    trailingBytes.insert (trailingBytes.end(), { 'j', 'u', 'n', 'k', '\xff', 0, '<' });

    // The length field is only an upper bound: the text ends at the blob's end or its first zero
    // byte, whichever comes first. The 3 MiB of spaces go in at declaration.size() + 12, just past
    // the 12-character "<PARAMETERS>" tag, so the document stays valid and only grows.
    const std::vector<std::pair<const char*, std::vector<char>>> cases {
        { "as saved", valid },
        { "no terminator", std::vector<char> (valid.begin(), valid.end() - 1) },
        { "length beyond the bytes", withLengthField (valid, 0x7fffffffu) },
        { "bytes after the text", trailingBytes },
        { "a few megabytes", stateBlob (textOf (valid).insert (declaration.size() + 12, std::string (3 << 20, ' '))) },
    };

    for (const auto& [name, blob] : cases)
    {
        MGFerrowenReverseEffectAudioProcessor processor;
        restoreState (processor, blob);
        EXPECT_EQ (parameterValues (processor), expected) << name;
    }
}

// What a document does to a processor whose parameters all differ from their
// defaults, or hold the values given.
TEST (SavedState, RestoredDocuments)
{
    struct Case
    {
        const char* name;
        std::string children;
        ParameterValues expected;
        // Cases that override held test restores that land on values the parameters already hold.
        ParameterValues held = marked;
    };

    // Values that cannot be read become 0 and are then clamped: 0 turns into 20 for timeFree and
    // filter, and stays 0 for mix. An id without a value takes the default instead, 200 for
    // timeFree and 100 for mix. Out of range, 5000 clamps to 2000, -10 to 0 and 7 to 1, while
    // timeBpm 13.4 snaps to step 13.
    const std::vector<Case> cases {
        { "all five",
          R"(<PARAM id="filter" value="440.0"/><PARAM id="mix" value="50.0"/><PARAM id="sync" value="1.0"/>)"
          R"(<PARAM id="timeBpm" value="18.0"/><PARAM id="timeFree" value="1000.0"/>)",
          { 1000.0f, 18.0f, 1.0f, 440.0f, 50.0f } },
        { "mix left out keeps its value",
          R"(<PARAM id="timeFree" value="300.0"/><PARAM id="timeBpm" value="2.0"/><PARAM id="sync" value="1.0"/>)"
          R"(<PARAM id="filter" value="880.0"/>)",
          { 300.0f, 2.0f, 1.0f, 880.0f, 42.0f } },
        { "id without value gives the default",
          R"(<PARAM id="timeFree"/><PARAM id="mix"/>)",
          { 200.0f, 4.0f, 0.0f, 1500.0f, 100.0f } },
        { "values outside the range are brought into it",
          R"(<PARAM id="timeFree" value="5000"/><PARAM id="mix" value="-10"/><PARAM id="timeBpm" value="13.4"/>)"
          R"(<PARAM id="filter" value="3"/><PARAM id="sync" value="7"/>)",
          { 2000.0f, 13.0f, 1.0f, 20.0f, 0.0f } },
        // The parameter does not move, so JUCE writes nothing back to the element.
        { "values outside the range while the parameters hold where they land",
          R"(<PARAM id="timeFree" value="5000"/><PARAM id="timeBpm" value="812"/><PARAM id="mix" value="-10"/>)"
          R"(<PARAM id="filter" value="3"/><PARAM id="sync" value="7"/>)",
          { 2000.0f, 19.0f, 1.0f, 20.0f, 0.0f },
          { 2000.0f, 19.0f, 1.0f, 20.0f, 0.0f } },
        { "values between the steps while the parameters hold the nearest step",
          R"(<PARAM id="mix" value="33.333"/><PARAM id="timeFree" value="300.4"/><PARAM id="timeBpm" value="2.4"/>)",
          { 300.0f, 2.0f, 0.0f, 1500.0f, 33.33f },
          { 300.0f, 2.0f, 0.0f, 1500.0f, 33.33f } },
        { "unreadable values read as 0",
          R"(<PARAM id="timeFree" value="abc"/><PARAM id="mix" value="nan"/><PARAM id="filter" value="-NaN"/>)",
          { 20.0f, 4.0f, 0.0f, 20.0f, 0.0f } },
        { "infinite values go to the nearer end",
          R"(<PARAM id="timeFree" value="inf"/><PARAM id="mix" value="-inf"/><PARAM id="filter" value="1e999"/>)",
          { 2000.0f, 4.0f, 0.0f, 20000.0f, 0.0f } },
        { "a later element with the same id wins",
          R"(<PARAM id="mix" value="10.0"/><PARAM id="mix" value="20.0"/>)",
          { 750.0f, 4.0f, 0.0f, 1500.0f, 20.0f } },
        { "values between the steps go to the nearest step",
          R"(<PARAM id="mix" value="33.333"/><PARAM id="timeFree" value="300.4"/><PARAM id="filter" value="1000.004"/>)",
          { 300.0f, 4.0f, 0.0f, 1000.0f, 33.33f } },
        { "values already held, written otherwise",
          R"(<PARAM id="mix" value="4.2e1"/><PARAM id="timeBpm" value=" 4"/><PARAM id="sync" value="0.2"/>)",
          marked },
        { "a value held as binary data reads as 0",
          R"(<PARAM id="mix" base64:value=")" + base64Of ("5") + R"("/>)",
          { 750.0f, 4.0f, 0.0f, 1500.0f, 0.0f } },
        { "an element of another type binds by its id",
          R"(<OTHER id="mix" value="12.0"/>)",
          { 750.0f, 4.0f, 0.0f, 1500.0f, 12.0f } },
        { "ids are matched with their case",
          R"(<PARAM id="Mix" value="10.0"/><PARAM id="TIMEFREE" value="20.0"/>)",
          marked },
        { "unknown ids only", R"(<PARAM id="feedback" value="0.5"/>)", marked },
        { "no elements", "", marked },
    };

    for (const auto& c : cases)
    {
        // Saved once before the restore, as hosts do: JUCE then holds the
        // values in its state already and has nothing left to write there.
        MGFerrowenReverseEffectAudioProcessor processor;
        setParameters (processor, c.held);
        savedState (processor);
        restoreState (processor, stateBlob (parametersDocument (c.children)));
        // Expected values go through asHeld, so they are compared after the same normalising a
        // host's set would apply.
        EXPECT_EQ (parameterValues (processor), asHeld (c.expected)) << c.name;

        // Whatever was restored survives a save into a new processor, including
        // the values of parameters that the document left out.
        MGFerrowenReverseEffectAudioProcessor reopened;
        restoreState (reopened, savedState (processor));
        EXPECT_EQ (parameterValues (reopened), asHeld (c.expected)) << c.name << ", reopened";

        expectSavedEqualsPlaying (processor, c.name);
    }
}

// Documents that keep to what JUCE's reader handles soundly restore, however
// they are written.
TEST (SavedState, DocumentsWithXmlsOtherConstructsRestore)
{
    // All five parameters with values that differ from marked, so each case shows whether every
    // element was read.
    const auto all = std::string (R"(<PARAM id="filter" value="440.0"/><PARAM id="mix" value="50.0"/>)")
                   + R"(<PARAM id="sync" value="1.0"/><PARAM id="timeBpm" value="18.0"/><PARAM id="timeFree" value="1000.0"/>)";
    const ParameterValues expected { 1000.0f, 18.0f, 1.0f, 440.0f, 50.0f };

    // Trailing "<?pi x?>&#x" after the root restores, although a processing instruction or a cut
    // reference inside the root is refused in RefusedBlobsChangeNothing.
    const std::vector<std::pair<const char*, std::string>> cases {
        { "comments and processing instructions before the root",
          "<?xml version=\"1.0\"?><!-- saved --><?app x?>\n<PARAMETERS>" + all + "</PARAMETERS>" },
        { "comments, CDATA and text among the elements",
          parametersDocument ("<!-- a -->text" + all + "<![CDATA[<not an element>]]>more") },
        { "references to the five entities, in any case", parametersDocument (all + R"(<X a="&amp;&lt;&gt;&quot;&apos;&AMP;"/>)") },
        { "character references", parametersDocument (all + R"(<X a="&#65;&#x42;&#X43;&#000000000065;&#x0010FFFF;&#xD800;&#9;"/>)") },
        { "a value of 1000 references", parametersDocument (all + "<X a=\"" + repeated ("&#x3042;", 1000) + "\"/>") },
        { "elements nested 32 deep", parametersDocument (all + repeated ("<a>", 31) + repeated ("</a>", 31)) },
        { "an element with 64 attributes", parametersDocument (all + "<a" + attributes (64) + "/>") },
        { "anything after the root", parametersDocument (all) + "<?pi x?>&#x" },
    };

    for (const auto& [name, text] : cases)
    {
        MGFerrowenReverseEffectAudioProcessor processor;
        setParameters (processor, marked);
        restoreState (processor, stateBlob (text));
        EXPECT_EQ (parameterValues (processor), asHeld (expected)) << name;
        expectSavedEqualsPlaying (processor, name);
    }
}

// A later version may add elements; hundreds of them restore and are kept.
TEST (SavedState, WideDocumentRestoresAndKeepsItsExtraElements)
{
    std::string extras;

    // 600 extra elements between two PARAM elements; the save must keep them in place and in
    // order.
    for (int i = 0; i < 600; ++i)
        extras += "<EXTRA n=\"" + std::to_string (i) + "\"/>";

    MGFerrowenReverseEffectAudioProcessor processor;
    setParameters (processor, marked);
    restoreState (processor,
                  stateBlob (parametersDocument (R"(<PARAM id="mix" value="25.0"/>)" + extras + R"(<PARAM id="timeFree" value="300.0"/>)")));

    EXPECT_EQ (parameterValues (processor), asHeld ({ 300.0f, 4.0f, 0.0f, 1500.0f, 25.0f }));

    const auto saved = textOf (savedState (processor));
    EXPECT_NE (saved.find (R"(<PARAM id="mix" value="25.0"/>)" + extras + R"(<PARAM id="timeFree" value="300.0"/>)"),
               std::string::npos);
    expectSavedEqualsPlaying (processor, "wide document");
}

TEST (SavedState, LeftOutParameterNeitherMovesNorCallsItsListener)
{
    RunningProcessor running;
    setParameters (running.processor, marked);
    // Attached after the values are set, so only calls from the restore are counted.
    ChangeRecorder recorder (running.processor.parameters);

    restoreState (running.processor,
                  stateBlob (parametersDocument (R"(<PARAM id="timeFree" value="300.0"/><PARAM id="sync" value="0.0"/>)")));

    // sync is already 0 in marked, so only timeFree moves and calls its listener. mix, left out of
    // the document, keeps 42.
    EXPECT_EQ (recorder.changed, juce::StringArray ("timeFree"));
    EXPECT_EQ (parameterValue (running.processor, "mix"), 42.0f);

    // The elements added for the left-out parameters follow the document, in id order.
    EXPECT_EQ (textOf (savedState (running.processor)),
               declaration
                   + "<PARAMETERS>"
                     "<PARAM id=\"timeFree\" value=\"300.0\"/>"
                     "<PARAM id=\"sync\" value=\"0.0\"/>"
                     "<PARAM id=\"filter\" value=\"1500.0\"/>"
                     "<PARAM id=\"mix\" value=\"42.0\"/>"
                     "<PARAM id=\"timeBpm\" value=\"4.0\"/>"
                     "</PARAMETERS>");
}

TEST (SavedState, LowerCaseRootIsAcceptedAndWrittenBack)
{
    MGFerrowenReverseEffectAudioProcessor processor;

    restoreState (processor, stateBlob (parametersDocument (R"(<PARAM id="mix" value="25.0"/>)", "parameters")));
    EXPECT_EQ (parameterValue (processor, "mix"), 25.0f);

    const auto saved = textOf (savedState (processor));
    // rfind from position 0 tests that the text starts with the declaration and the lower-case
    // root: the root name read in is the one written out.
    EXPECT_EQ (saved.rfind (declaration + "<parameters>", 0), 0u) << saved;
    EXPECT_NE (saved.find ("</parameters>"), std::string::npos) << saved;

    // Either case restores afterwards.
    restoreState (processor, stateBlob (parametersDocument (R"(<PARAM id="mix" value="75.0"/>)")));
    EXPECT_EQ (parameterValue (processor, "mix"), 75.0f);
}

TEST (SavedState, UnknownElementsAndAttributesAreKept)
{
    MGFerrowenReverseEffectAudioProcessor processor;

    restoreState (processor,
                  stateBlob (parametersDocument (R"(<PARAM id="feedback" value="0.5"/>)"
                                                 R"(<PARAM id="mix" value="10.0" colour="red"/>)"
                                                 R"(<EXTRA note="a &amp; b"><INNER/></EXTRA>)")));

    // Changing mix after the restore shows the element is updated in place, with its extra colour
    // attribute kept beside the new value.
    setParameter (processor, "mix", 60.0f);
    const auto saved = textOf (savedState (processor));

    EXPECT_NE (saved.find (R"(<PARAM id="feedback" value="0.5"/>)"), std::string::npos) << saved;
    EXPECT_NE (saved.find (R"(<PARAM id="mix" value="60.0" colour="red"/>)"), std::string::npos) << saved;
    EXPECT_NE (saved.find (R"(<EXTRA note="a &amp; b"><INNER/></EXTRA>)"), std::string::npos) << saved;
}

TEST (SavedState, OnlyChangedValuesRestartTheSlice)
{
    RunningProcessor running;
    setParameters (running.processor, marked);
    // A save of exactly the values held, so restoring it changes no parameter.
    const auto held = savedState (running.processor);

    MGFerrowenReverseEffectAudioProcessor other;
    // Differs from marked only in mix: 43 instead of 42.
    setParameters (other, { 750.0f, 4.0f, 0.0f, 1500.0f, 43.0f });
    const auto mixDiffers = savedState (other);

    for (int i = 0; i < 3; ++i)
        running.runBlock();

    // Three blocks with no restart put the slice at 1536.
    ASSERT_EQ (running.slicePosition(), 3 * RunningProcessor::blockSize);

    {
        ChangeRecorder recorder (running.processor.parameters);
        restoreState (running.processor, held);
        running.runBlock();

        EXPECT_TRUE (recorder.changed.isEmpty());
        // No listener call, and the position moves on to 2048, so an identical restore does not
        // restart the slice.
        EXPECT_EQ (running.slicePosition(), 4 * RunningProcessor::blockSize);
    }

    {
        ChangeRecorder recorder (running.processor.parameters);
        restoreState (running.processor, mixDiffers);
        running.runBlock();

        EXPECT_EQ (recorder.changed, juce::StringArray ("mix"));
        // Changing only mix restarts the slice, leaving just the one block run since then.
        EXPECT_EQ (running.slicePosition(), RunningProcessor::blockSize);
        // The engine takes the restored mix at the next block.
        EXPECT_EQ (running.processor.reverseEngine.mix, parameterValue (other, "mix"));
    }
}
