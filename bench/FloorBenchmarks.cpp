// The two floors every processBlock case is measured against: copying the
// block, and JUCE's own low-pass running over the same block and channels.

#include "BenchmarkSupport.h"

#include <array>
#include <cstring>

namespace
{
    using namespace ferrowen::bench;

    // Arguments are channels then block size; no sample rate is taken, since a copy does not
    // depend on it.
    void memcpyFloor (benchmark::State& state)
    {
        const auto channels = (int) state.range (0);
        const auto blockSize = (int) state.range (1);
        NoiseRing input (channels, blockSize);
        juce::AudioBuffer<float> copy (channels, blockSize);

        for (auto _ : state)
        {
            // The block is only read here, so the ring stays unchanged apart from the periodic
            // restore inside next.
            const auto& block = input.next (state);

            for (int ch = 0; ch < channels; ++ch)
                std::memcpy (copy.getWritePointer (ch), block.getReadPointer (ch), sizeof (float) * (size_t) blockSize);

            // The copies feed nothing else, so these two calls stop the compiler from removing
            // them.
            benchmark::DoNotOptimize (copy.getWritePointer (0));
            benchmark::ClobberMemory();
        }

        countChannelSamples (state, channels, blockSize);
    }

    void filterFloor (benchmark::State& state)
    {
        const auto sampleRate = (double) state.range (0);
        const auto channels = (int) state.range (1);
        const auto blockSize = (int) state.range (2);
        NoiseRing input (channels, blockSize);

        // Coefficients are computed once, outside the timed loop, with the engine's default cutoff
        // for this rate and a Q of 1.2.
        const auto lowPass = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (sampleRate, defaultCutoff (sampleRate), 1.2f);
        // Channel index parity picks the filter, so with the one or two channels registered, each
        // channel keeps its own state across blocks.
        std::array<juce::dsp::IIR::Filter<float>, 2> filters;

        for (auto& filter : filters)
        {
            *filter.coefficients = lowPass;
            filter.reset();
        }

        // processBlock runs with denormals flushed; so does its floor.
        juce::ScopedNoDenormals noDenormals;

        for (auto _ : state)
        {
            // Filtered in place, so the ring carries this output into its next pass, which
            // NoiseRing bounds by restoring.
            juce::dsp::AudioBlock<float> block (input.next (state));

            for (int ch = 0; ch < channels; ++ch)
            {
                auto channel = block.getSingleChannelBlock ((size_t) ch);
                filters[(size_t) (ch & 1)].process (juce::dsp::ProcessContextReplacing<float> (channel));
            }

            benchmark::ClobberMemory();
        }

        countChannelSamples (state, channels, blockSize);
    }
}

BENCHMARK (memcpyFloor)
    ->Name ("floor/memcpy")
    ->ComputeStatistics ("min", fastestOf)
    ->ArgNames ({ "channels", "block" })
    ->ArgsProduct ({ channelCounts, blockSizes });

// Same rates, channel counts and block sizes as processBlock, so the summary finds a matching
// floor for every processBlock case.
BENCHMARK (filterFloor)
    ->Name ("floor/filter")
    ->ComputeStatistics ("min", fastestOf)
    ->ArgNames ({ "rate", "channels", "block" })
    ->ArgsProduct ({ sampleRates, channelCounts, blockSizes });
