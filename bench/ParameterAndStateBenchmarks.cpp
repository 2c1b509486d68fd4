// What a parameter change costs the audio thread (the slice restart it
// causes), and what saving and restoring the state cost the host's thread.

#include "BenchmarkSupport.h"

#include "processor/ParameterIds.h"

namespace
{
    using namespace ferrowen::bench;

    constexpr double changeSampleRate = 48000.0;
    constexpr int changeBlockSize = 128;

    // Automation that moves "mix" at every block: each block starts with a
    // restart, which clears the slices the block before left behind.
    void parameterChangeCase (benchmark::State& state)
    {
        HostedProcessor host (changeSampleRate, changeBlockSize, 2);
        host.setParameter (syncId, (float) state.range (0));

        NoiseRing input (2, changeBlockSize);
        host.warmUp (input, changeSampleRate, changeBlockSize);

        auto mix = 100.0f;

        for (auto _ : state)
        {
            mix = mix == 100.0f ? 99.0f : 100.0f;
            host.setParameter (mixId, mix);
            host.process (input.next (state));
        }

        countChannelSamples (state, 2, changeBlockSize);
    }

    // One restart after full slices: both slice buffers hold audio, so this
    // is the most a single change can cost.
    void restartAfterFullSlicesCase (benchmark::State& state)
    {
        HostedProcessor host (changeSampleRate, changeBlockSize, 2);
        host.setParameter (syncId, (float) state.range (0));

        NoiseRing input (2, changeBlockSize);
        auto mix = 100.0f;

        for (auto _ : state)
        {
            state.PauseTiming();
            host.warmUp (input, changeSampleRate, changeBlockSize);
            mix = mix == 100.0f ? 99.0f : 100.0f;
            state.ResumeTiming();

            host.setParameter (mixId, mix);
            host.process (input.nextUntimed());
        }
    }

    void getStateCase (benchmark::State& state)
    {
        HostedProcessor host (changeSampleRate, changeBlockSize, 2);
        juce::MemoryBlock blob;

        for (auto _ : state)
        {
            blob.reset();
            host.processor.getStateInformation (blob);
            benchmark::DoNotOptimize (blob.getData());
        }
    }

    void setStateCase (benchmark::State& state)
    {
        HostedProcessor host (changeSampleRate, changeBlockSize, 2);
        host.setParameter (filterId, 1234.5f);
        juce::MemoryBlock blob;
        host.processor.getStateInformation (blob);

        for (auto _ : state)
            host.processor.setStateInformation (blob.getData(), (int) blob.getSize());
    }
}

BENCHMARK (parameterChangeCase)
    ->Name ("parameterChange/everyBlock")
    ->ComputeStatistics ("min", fastestOf)
    ->ArgNames ({ "sync" })
    ->Args ({ 1 })
    ->Args ({ 0 });

BENCHMARK (restartAfterFullSlicesCase)
    ->Name ("parameterChange/afterFullSlices")
    ->ComputeStatistics ("min", fastestOf)
    ->ArgNames ({ "sync" })
    ->Args ({ 1 })
    ->Args ({ 0 })
    ->Iterations (200);

BENCHMARK (getStateCase)->Name ("state/get")
    ->ComputeStatistics ("min", fastestOf);
BENCHMARK (setStateCase)->Name ("state/set")
    ->ComputeStatistics ("min", fastestOf);
