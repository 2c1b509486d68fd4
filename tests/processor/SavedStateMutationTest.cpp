#include "SavedStateChecks.h"
#include "processor/StateText.h"
#include "support/StateMutations.h"
#include "support/TestHelpers.h"

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace ferrowen::test;

namespace
{
    const ParameterValues marked { 750.0f, 4.0f, 0.0f, 1234.56f, 42.0f };

    // The text that the blob format gives these bytes, read straight from the
    // format: "VC2!", a signed little-endian length above 0, then at most that
    // many bytes up to the end of the blob or a zero byte. Nothing when the
    // header refuses them.
    std::optional<std::string> textOf (const std::vector<char>& blob)
    {
        if (blob.size() <= 8 || std::string (blob.begin(), blob.begin() + 4) != "VC2!")
            return {};

        const auto length = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (blob.data() + 4));

        if (length <= 0)
            return {};

        const auto available = juce::jmin ((size_t) length, blob.size() - 8);
        const std::string text (blob.begin() + 8, blob.begin() + 8 + (long) available);
        return text.c_str();
    }

    // Whether the format admits the blob: its text is well-formed UTF-8 and an
    // XML document whose root is "PARAMETERS" in any letter case. Only a text
    // that the guard passes is handed to JUCE's parser: any other could make
    // it loop, overflow the stack or read past the text.
    bool formatAdmits (const std::vector<char>& blob)
    {
        const auto text = textOf (blob);

        if (! text.has_value() || ! juce::CharPointer_UTF8::isValidString (text->data(), (int) text->size()))
            return false;

        const auto decoded = juce::String::fromUTF8 (text->data(), (int) text->size());

        if (! isSafeStateText (decoded))
            return false;

        const auto document = juce::parseXML (decoded);
        return document != nullptr && document->getTagName().equalsIgnoreCase ("PARAMETERS");
    }

    bool isLegal (const juce::AudioProcessorValueTreeState& parameters, const char* id, float value)
    {
        const auto range = parameters.getParameterRange (id);
        return ! std::isnan (value) && value >= range.start && value <= range.end;
    }
}

// Mutated state blobs must never crash the restore, read outside the blob or put
// a parameter outside its range; a blob that the format does not admit changes
// nothing; after any restore what is saved is what plays, and it survives the
// next save and restore. Half the rounds change bytes, half change the XML:
// constructs put into the text, or attribute values replaced.
TEST (SavedStateMutation, SeededRandomBlobs)
{
    std::vector<std::vector<char>> seeds;

    {
        MGFerrowenReverseEffectAudioProcessor processor;
        seeds.push_back (savedState (processor));
        setParameters (processor, { 20.0f, 19.0f, 1.0f, 20.0f, 0.0f });
        seeds.push_back (savedState (processor));
    }

    seeds.push_back (stateBlob (R"(<?xml version="1.0" encoding="UTF-8"?> <parameters><PARAM id="mix" value="5.0"/>)"
                                R"(<PARAM id="other" value="x"/><PARAM id="timeBpm"/></parameters>)"));

    std::mt19937 random (20240611);
    int admitted = 0, refused = 0;

    for (int round = 0; round < 5000; ++round)
    {
        auto blob = seeds[(size_t) round % seeds.size()];

        for (auto steps = 1 + round % 3; steps > 0; --steps)
            blob = round % 2 == 0 ? mutations::mutateBytes (std::move (blob), random)
                                  : mutations::mutateXml (std::move (blob), random);

        MGFerrowenReverseEffectAudioProcessor processor;
        setParameters (processor, marked);
        const auto held = parameterValues (processor);
        const auto before = savedState (processor);

        restoreState (processor, blob);
        const auto after = parameterValues (processor);

        const std::pair<const char*, float> values[] { { "timeFree", after.timeFree }, { "timeBpm", after.timeBpm },
                                                       { "sync", after.sync }, { "filter", after.filter },
                                                       { "mix", after.mix } };

        for (const auto& [id, value] : values)
            ASSERT_TRUE (isLegal (processor.parameters, id, value)) << "round " << round << ": " << id << " " << value;

        if (formatAdmits (blob))
        {
            ++admitted;
        }
        else
        {
            ++refused;
            ASSERT_EQ (after, held) << "round " << round;
            ASSERT_EQ (savedState (processor), before) << "round " << round;
        }

        MGFerrowenReverseEffectAudioProcessor reopened;
        restoreState (reopened, savedState (processor));
        ASSERT_EQ (parameterValues (reopened), after) << "round " << round;

        expectSavedEqualsPlaying (processor, "round " + std::to_string (round));

        if (HasFailure())
            return;
    }

    // Both kinds must have been exercised for the run to mean anything.
    EXPECT_GT (admitted, 300);
    EXPECT_GT (refused, 300);
}
