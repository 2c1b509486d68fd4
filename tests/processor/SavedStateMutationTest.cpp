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
    // XML document whose root is "PARAMETERS" in any letter case.
    bool formatAdmits (const std::vector<char>& blob)
    {
        const auto text = textOf (blob);

        if (! text.has_value() || ! juce::CharPointer_UTF8::isValidString (text->data(), (int) text->size()))
            return false;

        const auto document = juce::parseXML (juce::String::fromUTF8 (text->data(), (int) text->size()));
        return document != nullptr && document->getTagName().equalsIgnoreCase ("PARAMETERS");
    }

    bool isLegal (const juce::AudioProcessorValueTreeState& parameters, const char* id, float value)
    {
        const auto range = parameters.getParameterRange (id);
        return ! std::isnan (value) && value >= range.start && value <= range.end;
    }

    std::vector<char> mutated (std::vector<char> blob, std::mt19937& random)
    {
        const auto pick = [&random] (size_t upTo) { return std::uniform_int_distribution<size_t> (0, upTo) (random); };
        const auto anyByte = [&random] { return static_cast<char> (std::uniform_int_distribution<int> (0, 255) (random)); };

        switch (pick (5))
        {
            case 0: // flipped bits
                for (auto n = 1 + pick (7); n > 0 && ! blob.empty(); --n)
                    blob[pick (blob.size() - 1)] ^= static_cast<char> (1 << pick (7));
                break;

            case 1: // overwritten bytes, anywhere
                for (auto n = 1 + pick (3); n > 0 && ! blob.empty(); --n)
                    blob[pick (blob.size() - 1)] = anyByte();
                break;

            case 2: // truncated
                blob.resize (pick (blob.size()));
                break;

            case 3: // extended with junk
                for (auto n = 1 + pick (63); n > 0; --n)
                    blob.push_back (anyByte());
                break;

            case 4: // another length field
                if (blob.size() >= 8)
                    for (size_t i = 4; i < 8; ++i)
                        blob[i] = anyByte();
                break;

            default: // a character of the text replaced by one that matters to XML
                if (blob.size() > 9)
                    blob[8 + pick (blob.size() - 10)] = "<>\"/=& \0"[pick (7)];
                break;
        }

        return blob;
    }
}

// Mutated state blobs must never crash the restore, read outside the blob or put
// a parameter outside its range; a blob that the format does not admit changes
// nothing, and whatever a restore leaves survives the next save and restore.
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
            blob = mutated (std::move (blob), random);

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
    }

    // Both kinds must have been exercised for the run to mean anything.
    EXPECT_GT (admitted, 300);
    EXPECT_GT (refused, 300);
}
