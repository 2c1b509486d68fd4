/*
 * Checks, through the raw VST3 interfaces of a HostedPluginTest fixture's plugin, what the
 * controller, component and processor declare: the parameter list in controller order with IDs
 * from vst3ParameterIdOf, the bus counts, which speaker layouts the processor accepts, and the
 * byte layout of a saved state. The state tests parse the saved bytes by hand with
 * readLittleEndian, then restore them into a second HostedPlugin built from the same factory and
 * compare its values and its own save with the first instance's.
 */
#include "HostedPlugin.h"
#include "NormalisedValues.h"
#include "Vst3Ids.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <cstring>

namespace ferrowen::test
{
    using namespace Steinberg;
    using namespace Steinberg::Vst;

    namespace
    {
        // One row per plug-in parameter: idText is hashed by vst3ParameterIdOf into the expected
        // ID, and defaultValue is normalised, so 1.0 means the top of the range.
        struct ExpectedParameter
        {
            std::u32string idText;
            std::u16string title;
            double defaultValue;
            int32 stepCount;
        };

        // Rows follow the controller's order, so row i is checked against parameter index i;
        // sync's stepCount of 1 makes it a two-state switch, while 0 marks a continuous parameter.
        const ExpectedParameter expectedParameters[] {
            { U"timeFree", u"Time Free", normalised::timeFreeMs (200), 0 },
            { U"timeBpm",  u"Time BPM",  normalised::division (13),    0 },
            { U"sync",     u"Sync",      1.0,                          1 },
            { U"filter",   u"Filter",    1.0,                          0 },
            { U"mix",      u"Mix",       1.0,                          0 },
        };

        // ParameterInfo's title is a fixed array of 16-bit code units; the string stops at the
        // first zero, so the array must hold one.
        std::u16string titleOf (const ParameterInfo& info)
        {
            return std::u16string (reinterpret_cast<const char16_t*> (info.title));
        }

        std::u16string unitsOf (const ParameterInfo& info)
        {
            return std::u16string (reinterpret_cast<const char16_t*> (info.units));
        }

        // Assembles size bytes starting at offset, least significant first: bytes 05 01 00 00 give
        // 0x105 = 261; offset + size must lie within bytes because nothing is bounds-checked.
        std::uint64_t readLittleEndian (const std::vector<char>& bytes, size_t offset, size_t size)
        {
            std::uint64_t value = 0;

            for (size_t i = 0; i < size; ++i)
                value |= static_cast<std::uint64_t> (static_cast<std::uint8_t> (bytes[offset + i])) << (8 * i);

            return value;
        }
    }

    TEST_F (HostedPluginTest, ParametersHaveHashedIdsAndTitlesThenTheClientsBypass)
    {
        auto& controller = *plugin->controller;
        // Six is the plug-in's five parameters plus the client's bypass, which must come last at
        // index 5.
        ASSERT_EQ (controller.getParameterCount(), 6);

        for (int32 i = 0; i < 5; ++i)
        {
            SCOPED_TRACE ("parameter " + std::to_string (i));
            const auto& expected = expectedParameters[i];
            ParameterInfo info {};
            ASSERT_EQ (controller.getParameterInfo (i, info), kResultOk);
            EXPECT_EQ (info.id, vst3ParameterIdOf (expected.idText));
            EXPECT_EQ (titleOf (info), expected.title);
            EXPECT_EQ (unitsOf (info), u"") << "no unit label";
            EXPECT_EQ (info.stepCount, expected.stepCount);
            EXPECT_NEAR (info.defaultNormalizedValue, expected.defaultValue, 1e-6);
            // The live value must also equal the default, so a fresh instance starts at its
            // declared defaults.
            EXPECT_NEAR (controller.getParamNormalized (info.id), expected.defaultValue, 1e-6);

            // Automatable and nothing else: a generic parameter, neither a
            // read-only meter nor a list, a program change, hidden or a bypass.
            EXPECT_EQ (info.flags, ParameterInfo::kCanAutomate);
        }

        ParameterInfo bypass {};
        ASSERT_EQ (controller.getParameterInfo (5, bypass), kResultOk);
        EXPECT_EQ (bypass.id, bypassParameterId);
        EXPECT_EQ (titleOf (bypass), u"Bypass");
        EXPECT_EQ (bypass.stepCount, 1);
        EXPECT_EQ (bypass.defaultNormalizedValue, 0.0);
        EXPECT_EQ (controller.getParamNormalized (bypassParameterId), 0.0);
        // Flags are tested by masking here, so the bypass may carry extra flags, unlike the exact
        // equality required of the five parameters.
        EXPECT_NE (bypass.flags & ParameterInfo::kIsBypass, 0);
        EXPECT_NE (bypass.flags & ParameterInfo::kCanAutomate, 0);
    }

    TEST_F (HostedPluginTest, ComponentHasOneAudioBusEachWayAndNoEventBuses)
    {
        auto& component = *plugin->component;
        EXPECT_EQ (component.getBusCount (kAudio, kInput), 1);
        EXPECT_EQ (component.getBusCount (kAudio, kOutput), 1);
        EXPECT_EQ (component.getBusCount (kEvent, kInput), 0);
        EXPECT_EQ (component.getBusCount (kEvent, kOutput), 0);
    }

    TEST_F (HostedPluginTest, OnlyMonoToMonoAndStereoToStereoAreAccepted)
    {
        struct Case
        {
            const char* name;
            SpeakerArrangement input, output;
            bool accepted;
        };

        const Case cases[] {
            { "mono to mono",            SpeakerArr::kMono,           SpeakerArr::kMono,           true },
            { "stereo to stereo",        SpeakerArr::kStereo,         SpeakerArr::kStereo,         true },
            { "mono to stereo",          SpeakerArr::kMono,           SpeakerArr::kStereo,         false },
            { "stereo to mono",          SpeakerArr::kStereo,         SpeakerArr::kMono,           false },
            { "no input to stereo",      SpeakerArr::kEmpty,          SpeakerArr::kStereo,         false },
            { "stereo to no output",     SpeakerArr::kStereo,         SpeakerArr::kEmpty,          false },
            { "surround pair",           SpeakerArr::kStereoSurround, SpeakerArr::kStereoSurround, false },
            { "LCR",                     SpeakerArr::k30Cine,         SpeakerArr::k30Cine,         false },
            { "5.1",                     SpeakerArr::k51,             SpeakerArr::k51,             false },
            { "7.1",                     SpeakerArr::k71Cine,         SpeakerArr::k71Cine,         false },
            { "stereo to 5.1",           SpeakerArr::kStereo,         SpeakerArr::k51,             false },
        };

        auto& processor = *plugin->processor;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto input = c.input;
            auto output = c.output;
            // A plain EXPECT, so a wrong acceptance is reported and the layout checks below still
            // run for this case.
            EXPECT_EQ (processor.setBusArrangements (&input, 1, &output, 1) == kResultTrue, c.accepted);

            // Refused or not, the buses must end up in a layout the plug-in runs.
            SpeakerArrangement in = 0, out = 0;
            ASSERT_EQ (processor.getBusArrangement (kInput, 0, in), kResultTrue);
            ASSERT_EQ (processor.getBusArrangement (kOutput, 0, out), kResultTrue);
            // Equal input and output with mono or stereo is the only layout family the cases
            // accept, so even a refused request must leave one of those in place.
            EXPECT_EQ (in, out);
            EXPECT_TRUE (in == SpeakerArr::kMono || in == SpeakerArr::kStereo);

            if (c.accepted)
            {
                // Only the input is compared since in == out was already checked above.
                EXPECT_EQ (in, c.input);
            }
        }
    }

    TEST_F (HostedPluginTest, SavedStateIsTheBlobThenJucesPrivateDataWithTheBypass)
    {
        // Setting the bypass before saving gives the private data something to record, checked at
        // the end.
        ASSERT_EQ (plugin->controller->setParamNormalized (bypassParameterId, 1.0), kResultOk);
        const auto state = plugin->saveState();

        // The blob: "VC2!", the text length, the text and a terminating zero.
        ASSERT_GT (state.size(), 9u);
        EXPECT_EQ (std::string (state.data(), 4), "VC2!");
        // The text length is a 32-bit little-endian field at offset 4; the blob is 4 magic bytes,
        // 4 length bytes, the text and one zero, so text of 100 bytes gives blobSize 109.
        const auto textLength = static_cast<size_t> (readLittleEndian (state, 4, 4));
        const auto blobSize = 8 + textLength + 1;
        // Guards every later read: blob, 8 zero bytes, the 8-byte size field and the 15-byte
        // marker must fit even with empty private data.
        ASSERT_LE (blobSize + 8 + 8 + 15, state.size());
        EXPECT_EQ (state[blobSize - 1], 0);
        EXPECT_NE (std::string (state.data() + 8, textLength).find ("<PARAMETERS>"), std::string::npos);

        // Then eight zero bytes, the private data, its size and the marker.
        EXPECT_EQ (readLittleEndian (state, blobSize, 8), 0u);
        // The size field sits immediately before the 15-byte marker at the very end of the state.
        const auto privateSize = static_cast<size_t> (readLittleEndian (state, state.size() - 15 - 8, 8));
        // An exact sum proves the parts are contiguous, with no gap or extra bytes between them.
        EXPECT_EQ (blobSize + 8 + privateSize + 8 + 15, state.size());
        EXPECT_EQ (std::string (state.data() + state.size() - 15, 15), "JUCEPrivateData");

        const std::string privateData (state.data() + blobSize + 8, privateSize);
        EXPECT_NE (privateData.find ("JUCEPrivateData"), std::string::npos);
        EXPECT_NE (privateData.find ("Bypass"), std::string::npos);
    }

    TEST_F (HostedPluginTest, StateSavedByOneInstanceRestoresAnother)
    {
        // The processor snaps each value to its range's step, so the restored
        // values may differ from those set by less than a step.
        const std::pair<ParamID, ParamValue> changes[] {
            { vst3ParameterIdOf (U"timeFree"), 0.5 },
            { vst3ParameterIdOf (U"timeBpm"),  3.0 / 19.0 },
            { vst3ParameterIdOf (U"sync"),     0.0 },
            { vst3ParameterIdOf (U"filter"),   0.25 },
            { vst3ParameterIdOf (U"mix"),      0.4 },
            { bypassParameterId,               1.0 },
        };

        for (auto [id, value] : changes)
            ASSERT_EQ (plugin->controller->setParamNormalized (id, value), kResultOk);

        const auto saved = plugin->saveState();

        HostedPlugin other (*factory);
        ASSERT_TRUE (other.isReady());
        other.restoreState (saved);

        // Compared with the first instance's read-back values rather than the values set, since
        // snapping may have moved them by less than a step.
        for (auto [id, value] : changes)
            EXPECT_NEAR (other.controller->getParamNormalized (id), plugin->controller->getParamNormalized (id), 1.0e-4)
                << "parameter " << std::hex << id;

        // Exact equality holds for the two-state bypass, which has no in-between value to snap to.
        EXPECT_EQ (other.controller->getParamNormalized (bypassParameterId), 1.0);
        // Byte equality shows the restored instance saves exactly what it was given.
        EXPECT_EQ (other.saveState(), saved);
    }
}
