// processBlock as a host calls it, across the settings a session uses, and
// the engine alone to tell its share from the callback's.

#include "BenchmarkSupport.h"

#include "processor/ParameterIds.h"

namespace
{
    using namespace ferrowen::bench;

    // Arguments are rate, channels, block size, sync and playing; the processor is prepared and
    // run untimed for 1.5 seconds of audio before timing starts.
    void processBlockCase (benchmark::State& state)
    {
        const auto sampleRate = (double) state.range (0);
        const auto channels = (int) state.range (1);
        const auto blockSize = (int) state.range (2);

        HostedProcessor host (sampleRate, blockSize, channels);
        host.setParameter (syncId, (float) state.range (3));
        // Sets the transport state the fake host reports, so playing and stopped are measured as
        // separate cases.
        host.playHead.isPlaying = state.range (4) != 0;

        NoiseRing input (channels, blockSize);
        // With a block size of 0, warmUp runs a single block rather than dividing by zero.
        host.warmUp (input, sampleRate, blockSize);

        for (auto _ : state)
            host.process (input.next (state));

        countChannelSamples (state, channels, blockSize);
    }

    // Times ReverseEngine without the callback, buses or parameters, so set beside processBlock
    // its figure shows the callback's own share.
    void engineCase (benchmark::State& state)
    {
        const auto sampleRate = (double) state.range (0);
        const auto channels = (int) state.range (1);
        const auto blockSize = (int) state.range (2);

        ReverseEngine engine;
        engine.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) channels });
        // bpm is set before updateLength, which is called once here; every process call then
        // passes the same 120.
        engine.bpm = 120.0f;
        engine.updateLength();

        NoiseRing input (channels, blockSize);
        juce::ScopedNoDenormals noDenormals;

        // 1.5 seconds of untimed audio, e.g. 48000 * 1.5 / 512 = 140 blocks.
        for (int b = 0; b < (int) (sampleRate * 1.5) / blockSize; ++b)
            engine.process (input.nextUntimed(), 120.0f, true);

        for (auto _ : state)
            engine.process (input.next (state), 120.0f, true);

        countChannelSamples (state, channels, blockSize);
    }
}

// 3 rates x 2 channel counts x 5 block sizes x sync on/off x playing/stopped = 120 cases.
BENCHMARK (processBlockCase)
    ->Name ("processBlock")
    ->ComputeStatistics ("min", fastestOf)
    ->ArgNames ({ "rate", "channels", "block", "sync", "playing" })
    ->ArgsProduct ({ sampleRates, channelCounts, blockSizes, { 1, 0 }, { 1, 0 } });

// Blocks of no samples: what every call costs before its first sample.
BENCHMARK (processBlockCase)
    ->Name ("processBlock")
    ->ComputeStatistics ("min", fastestOf)
    ->ArgNames ({ "rate", "channels", "block", "sync", "playing" })
    ->ArgsProduct ({ sampleRates, channelCounts, { 0 }, { 1 }, { 1, 0 } });

// Only 48 kHz, over both channel counts and every block size.
BENCHMARK (engineCase)
    ->Name ("engine")
    ->ComputeStatistics ("min", fastestOf)
    ->ArgNames ({ "rate", "channels", "block" })
    ->ArgsProduct ({ { 48000 }, channelCounts, blockSizes });
