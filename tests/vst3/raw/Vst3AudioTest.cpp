// The module's audio and its state after processing, driven through process()
// exactly as a host drives it.
#include "HostedPlugin.h"
#include "NormalisedValues.h"
#include "TestSignal.h"
#include "Vst3Ids.h"

#include <algorithm>

namespace ferrowen::test
{
    using namespace Steinberg;

    // Sets all five plug-in parameters, runs one block so the processor takes them up, then
    // restores the saved state into a fresh instance, which must report each value within 1e-4 and
    // save the identical bytes.
    TEST_F (HostedPluginTest, StateAfterAutomationRoundTripsIntoAFreshInstance)
    {
        // Each pair is a parameter ID hashed from its ID text and the normalised value the test
        // sets.
        const std::pair<Vst::ParamID, double> settings[] {
            { vst3ParameterIdOf (U"timeFree"), normalised::timeFreeMs (750) },
            { vst3ParameterIdOf (U"timeBpm"),  normalised::division (4) },
            { vst3ParameterIdOf (U"sync"),     normalised::sync (false) },
            { vst3ParameterIdOf (U"filter"),   normalised::filterHz (1000) },
            { vst3ParameterIdOf (U"mix"),      normalised::mixPercent (40) },
        };

        ASSERT_TRUE (plugin->prepare (44100.0, 256, 2));

        for (const auto& [id, value] : settings)
            ASSERT_TRUE (plugin->setParameter (id, value)) << std::hex << id;

        // Automation reaches the processor with the next block.
        TestSignal signal (7);
        Channels output;
        // The output is discarded; only the block's effect on the processor's parameters matters
        // before saving.
        ASSERT_TRUE (plugin->process (signal.block (2, 256), output, {}));

        const auto state = plugin->saveState();
        ASSERT_GT (state.size(), 8u);
        EXPECT_EQ (std::string (state.data(), 4), "VC2!");

        HostedPlugin restored (*factory);
        ASSERT_TRUE (restored.isReady());
        restored.restoreState (state);

        for (const auto& [id, value] : settings)
            EXPECT_NEAR (restored.controller->getParamNormalized (id), value, 1e-4) << std::hex << id;

        // Byte equality means restore followed by save reproduces every part of the state, not
        // only the five values checked above.
        EXPECT_EQ (restored.saveState(), state);
    }

    // Free slices of 100 ms at 44.1 kHz: 4410 samples. An impulse recorded at
    // position p of the first slice comes back in the second at 4409 - p.
    TEST_F (HostedPluginTest, PlayingTransportReversesAnImpulse)
    {
        constexpr int blockSize = 512, sliceLength = 4410, impulsePosition = 1000;
        // 4410 + (4410 - 1 - 1000) = 7819: the reversed impulse in the second slice.
        constexpr int expectedPosition = sliceLength + (sliceLength - 1 - impulsePosition);

        ASSERT_TRUE (plugin->prepare (44100.0, blockSize, 2));
        ASSERT_TRUE (plugin->setParameter (vst3ParameterIdOf (U"sync"), normalised::sync (false)));
        ASSERT_TRUE (plugin->setParameter (vst3ParameterIdOf (U"timeFree"), normalised::timeFreeMs (100)));

        std::vector<float> left, right;

        // Three slices are 13230 samples, which takes 26 blocks of 512, i.e. 13312 samples of
        // output.
        for (int start = 0; start < 3 * sliceLength; start += blockSize)
        {
            Channels input (2, std::vector<float> (blockSize, 0.0f)), output;

            // The impulse at 1000 falls in the block starting at 512, at index 488, on the left
            // channel only.
            if (impulsePosition >= start && impulsePosition < start + blockSize)
                input[0][static_cast<size_t> (impulsePosition - start)] = 1.0f;

            // The transport argument is true here and false in the stopped-transport test below,
            // which is what separates the two behaviours.
            ASSERT_TRUE (plugin->process (input, output, { 120.0, true }));
            left.insert (left.end(), output[0].begin(), output[0].end());
            right.insert (right.end(), output[1].begin(), output[1].end());
        }

        // When every sample is zero this yields left.end(), whose offset 13312 fails the position
        // check.
        const auto firstSound = std::find_if (left.begin(), left.end(), [] (float s) { return s != 0.0f; });

        EXPECT_EQ (firstSound - left.begin(), expectedPosition);
        EXPECT_GT (left[static_cast<size_t> (expectedPosition)], 0.1f);
        // Only the left input carries the impulse, so any sound on the right would mean the
        // channels mix.
        EXPECT_TRUE (std::all_of (right.begin(), right.end(), [] (float s) { return s == 0.0f; }));
    }

    // Exact at these two mixes only: between them the output is the input
    // within single-precision rounding.
    TEST_F (RawHostTest, StoppedTransportPassesAudioThroughBitExact)
    {
        for (const double mix : { 100.0, 0.0 })
        {
            SCOPED_TRACE (mix);
            // A fresh instance for each mix keeps the first run's buffers and settings out of the
            // second.
            HostedPlugin plugin (*factory);
            ASSERT_TRUE (plugin.isReady());
            ASSERT_TRUE (plugin.prepare (48000.0, 480, 2));
            ASSERT_TRUE (plugin.setParameter (vst3ParameterIdOf (U"mix"), normalised::mixPercent (mix)));
            ASSERT_TRUE (plugin.setParameter (vst3ParameterIdOf (U"filter"), normalised::filterHz (500)));

            TestSignal signal (42);

            for (int block = 0; block < 20; ++block)
            {
                const auto input = signal.block (2, 480);
                Channels output;
                ASSERT_TRUE (plugin.process (input, output, { 133.0, false }));
                // Twenty blocks of 480 at 48 kHz cover 200 ms, each compared sample for sample
                // with its input.
                ASSERT_EQ (output, input) << "block " << block;
            }
        }
    }
}
