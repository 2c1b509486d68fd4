// The blocks that can stand out from the steady ones: the block that starts a
// 2 BARS slice right after activation, the restart of a full 2 BARS slice, and
// the worst block of a tempo ramp that takes a 2 BARS slice past the reserve.
// Each is one block, too short for the benchmark's own timer, so it is timed
// alone on the wall clock and set against a steady block timed the same way in
// the same run. The first block of a new instance whose slice stays as it is
// tells what any first block costs, its caches cold.

#include "BenchmarkSupport.h"

#include "processor/ParameterIds.h"

#include <chrono>
#include <memory>
#include <tuple>

namespace
{
    using namespace ferrowen::bench;

    constexpr float twoBars = 19.0f;
    constexpr double hostTempo = 120.0;

    double timeBlock (HostedProcessor& host, juce::AudioBuffer<float>& block)
    {
        const auto start = std::chrono::steady_clock::now();
        host.process (block);
        const auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::nano> (end - start).count();
    }

    // The median of the timed blocks: the machine is shared, and the few
    // blocks that another thread interrupts must not weigh on the figure.
    void reportMedian (benchmark::State& state, std::vector<double>& times, const char* name)
    {
        if (times.empty())
            return;

        std::nth_element (times.begin(), times.begin() + (long) times.size() / 2, times.end());
        state.counters[name] = times[times.size() / 2];
    }

    std::unique_ptr<HostedProcessor> twoBarsProcessor (double sampleRate, int blockSize)
    {
        auto host = std::make_unique<HostedProcessor> (sampleRate, blockSize, 2);
        host->playHead.bpm = hostTempo;
        host->setParameter (syncId, 1.0f);
        host->setParameter (timeBpmId, twoBars);
        return host;
    }

    // Plays two slices of 2 BARS, so that both slice buffers are full.
    void fillBothSlices (HostedProcessor& host, NoiseRing& input, double sampleRate, int blockSize)
    {
        const auto blocks = (int) (2.0 * 8.0 * 60.0 / hostTempo * sampleRate) / blockSize + 2;

        for (int b = 0; b < blocks; ++b)
            host.process (input.nextUntimed());
    }

    enum class Block { steady, firstBlockAfterActivation, sliceStartAfterActivation, restartOfFullSlice };

    void blockCase (benchmark::State& state, Block which)
    {
        const auto sampleRate = (double) state.range (0);
        const auto blockSize = (int) state.range (1);

        NoiseRing input (2, blockSize);
        std::unique_ptr<HostedProcessor> host;
        std::vector<double> times;
        auto mix = 100.0f;

        const auto activatesEachTime = which == Block::firstBlockAfterActivation || which == Block::sliceStartAfterActivation;

        if (! activatesEachTime)
        {
            host = twoBarsProcessor (sampleRate, blockSize);
            fillBothSlices (*host, input, sampleRate, blockSize);
        }

        for (auto _ : state)
        {
            if (activatesEachTime)
            {
                // A new instance, activated, whose "timeBpm" becomes 2 BARS
                // (or stays at 1/4) before its first block.
                host.reset();
                host = std::make_unique<HostedProcessor> (sampleRate, blockSize, 2);
                host->playHead.bpm = hostTempo;

                if (which == Block::sliceStartAfterActivation)
                    host->setParameter (timeBpmId, twoBars);
            }
            else if (which == Block::restartOfFullSlice)
            {
                fillBothSlices (*host, input, sampleRate, blockSize);
                mix = mix == 100.0f ? 99.0f : 100.0f;
                host->setParameter (mixId, mix);
            }

            const auto nanoseconds = timeBlock (*host, input.nextUntimed());
            state.SetIterationTime (nanoseconds * 1.0e-9);
            times.push_back (nanoseconds);
        }

        reportMedian (state, times, "block_ns");
    }

    // 2 BARS while the host's tempo falls from 120 to 30 BPM over 30 seconds:
    // the slice grows from the length the reserve holds to four times it.
    // Each iteration is one ramp on a newly activated instance; its figure is
    // the ramp's worst block.
    void tempoRampCase (benchmark::State& state)
    {
        const auto sampleRate = (double) state.range (0);
        const auto blockSize = (int) state.range (1);
        const auto blocks = (int) (30.0 * sampleRate) / blockSize;

        NoiseRing input (2, blockSize);
        std::vector<double> worstBlocks;

        for (auto _ : state)
        {
            auto host = twoBarsProcessor (sampleRate, blockSize);
            auto worst = 0.0;

            for (int b = 0; b < blocks; ++b)
            {
                host->playHead.bpm = 120.0 - 90.0 * b / (blocks - 1);
                worst = juce::jmax (worst, timeBlock (*host, input.nextUntimed()));
            }

            state.SetIterationTime (worst * 1.0e-9);
            worstBlocks.push_back (worst);
        }

        reportMedian (state, worstBlocks, "block_ns");
    }

    // Each single block at 48 kHz with 512 samples and at 96 kHz with 32; the
    // steady block also at 96 kHz with 512, the tempo ramp's setting.
    [[maybe_unused]] const auto singleBlockCasesRegistered = []
    {
        const std::tuple<const char*, Block, int> cases[] {
            { "worstBlock/steady", Block::steady, 2000 },
            { "worstBlock/firstBlockAfterActivation", Block::firstBlockAfterActivation, 100 },
            { "worstBlock/sliceStartAfterActivation", Block::sliceStartAfterActivation, 100 },
            { "worstBlock/restartOfFullSlice", Block::restartOfFullSlice, 100 },
        };

        for (const auto& [name, which, iterations] : cases)
        {
            auto* registered = benchmark::RegisterBenchmark (name, blockCase, which)
                                   ->ComputeStatistics ("min", fastestOf)
                                   ->ArgNames ({ "rate", "block" })
                                   ->Args ({ 48000, 512 })
                                   ->Args ({ 96000, 32 })
                                   ->UseManualTime()
                                   ->Iterations (iterations);

            if (which == Block::steady)
                registered->Args ({ 96000, 512 });
        }

        return true;
    }();
}

BENCHMARK (tempoRampCase)
    ->Name ("worstBlock/tempoRamp")
    ->ComputeStatistics ("min", fastestOf)
    ->ArgNames ({ "rate", "block" })
    ->Args ({ 96000, 512 })
    ->UseManualTime()
    ->Iterations (3);
