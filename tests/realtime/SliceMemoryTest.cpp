// The slice buffers' memory on the audio thread: within the reserve nothing is
// allocated and no page is first touched inside processBlock, the first block
// after activation included; beyond it, a tempo that keeps moving allocates in
// a few blocks only.

#include "CountedProcessing.h"

#include "processor/ParameterIds.h"

#include <functional>
#include <iostream>
#include <vector>

using namespace ferrowen::test;

namespace
{
    constexpr float oneBar = 18.0f;
    constexpr float twoBars = 19.0f;

    // A stretch of a session: parameter values set before its first block
    // (and, if asked, before the host activates the plug-in once more), then
    // the host's tempo and how long the transport plays at it.
    struct Step
    {
        std::vector<std::pair<const juce::String*, float>> parameters;
        double tempo;
        double seconds;
        bool activateFirst = false;
    };

    struct ReserveCase
    {
        const char* name;
        std::vector<Step> steps;
    };

    void PrintTo (const ReserveCase& c, std::ostream* out) { *out << c.name; }

    // Each slice at least twice over, so that it is recorded whole and played whole.
    std::vector<Step> everyDivisionAt120()
    {
        std::vector<Step> steps;
        const ReverseEngine engine;

        for (int division = 0; division < ReverseEngine::numDivisions; ++division)
            steps.push_back ({ { { &timeBpmId, (float) division } }, 120.0, 2.0 * 0.5 * engine.divisionBeats[(size_t) division] + 0.02 });

        return steps;
    }

    // The reserve holds 4 seconds: 2 BARS down to 120 BPM, 1 BAR down to 60
    // BPM, the longest free slice.
    const ReserveCase reserveCases[] = {
        { "2 BARS in the first block after activation, at 120 BPM", { { { { &timeBpmId, twoBars } }, 120.0, 8.1 } } },
        { "2 BARS chosen before activation, at 120 BPM", { { { { &timeBpmId, twoBars } }, 120.0, 8.1, true } } },
        { "1 BAR, the tempo dropping from 200 to 60 BPM", { { { { &timeBpmId, oneBar } }, 200.0, 2.5 }, { {}, 60.0, 8.1 } } },
        { "2 BARS, the tempo dropping from 200 to 120 BPM", { { { { &timeBpmId, twoBars } }, 200.0, 5.0 }, { {}, 120.0, 8.1 } } },
        { "2000 ms free", { { { { &syncId, 0.0f }, { &timeFreeId, 2000.0f } }, 120.0, 4.1 } } },
        { "every division at 120 BPM", everyDivisionAt120() },
    };

    Totals play (PreparedProcessor& prepared, const std::vector<Step>& steps, double sampleRate, int blockSize)
    {
        auto block = noiseBlock (2, blockSize, 5);
        Totals totals;

        for (const auto& step : steps)
        {
            for (const auto& [id, value] : step.parameters)
                setParameter (prepared.processor, *id, value);

            if (step.activateFirst)
                prepared.processor.prepareToPlay (sampleRate, blockSize);

            prepared.playHead.bpm = step.tempo;

            for (int b = 0; b < (int) (step.seconds * sampleRate) / blockSize + 1; ++b)
                totals.add (processCounted (prepared, block));
        }

        return totals;
    }

    class SliceWithinTheReserve : public ::testing::TestWithParam<ReserveCase> {};
}

TEST_P (SliceWithinTheReserve, NeverAllocatesNorTouchesAPageForTheFirstTime)
{
    // 16384 samples: a block large enough that the processor's copy of it comes
    // fresh from the kernel too.
    for (const auto& [sampleRate, blockSize] : { std::pair { 48000.0, 512 }, { 96000.0, 32 }, { 44100.0, 128 }, { 48000.0, 16384 } })
    {
        // A first instance runs the same session so that the code and the
        // stack it uses are mapped; the counted instance is a new one.
        {
            PreparedProcessor warmUp (sampleRate, blockSize);
            play (warmUp, GetParam().steps, sampleRate, blockSize);
        }

        PreparedProcessor prepared (sampleRate, blockSize);
        const auto totals = play (prepared, GetParam().steps, sampleRate, blockSize);

        EXPECT_EQ (totals.pageFaults, 0) << sampleRate << " Hz, " << blockSize << " samples";
        EXPECT_EQ (totals.allocations, 0) << sampleRate << " Hz, " << blockSize << " samples";
        EXPECT_EQ (totals.locks, 0) << sampleRate << " Hz, " << blockSize << " samples";
    }
}

INSTANTIATE_TEST_SUITE_P (SliceMemory, SliceWithinTheReserve, ::testing::ValuesIn (reserveCases));

// The engine holds its initial 81 BPM until the first block that plays; a
// division chosen before that block must be sized for the host's tempo.
TEST (SliceMemory, ADivisionChangeInTheFirstBlockAfterActivationDoesNotAllocate)
{
    for (const auto sampleRate : { 48000.0, 96000.0 })
    {
        for (const auto tempo : { 120.0, 200.0 })
        {
            for (int division = 0; division < ReverseEngine::numDivisions; ++division)
            {
                PreparedProcessor prepared (sampleRate, 512);
                prepared.playHead.bpm = tempo;
                setParameter (prepared.processor, timeBpmId, (float) division);

                auto block = noiseBlock (2, 512, 6);
                const auto first = processCounted (prepared, block);

                EXPECT_EQ (first.allocations, 0) << sampleRate << " Hz, " << tempo << " BPM, division " << division;
                EXPECT_EQ (first.locks, 0) << sampleRate << " Hz, " << tempo << " BPM, division " << division;
            }
        }
    }
}

// Beyond the reserve the slice buffers grow, on the audio thread, in steps
// large enough that a moving tempo allocates in a few blocks only.
TEST (SliceMemory, ATempoMovingPastTheReserveAllocatesInAFewBlocksOnly)
{
    constexpr double sampleRate = 96000.0;
    constexpr int blockSize = 512;
    constexpr int blocksIn30Seconds = (int) (30.0 * sampleRate) / blockSize;

    struct Ramp
    {
        const char* name;
        std::function<double (int)> tempoAtBlock;
        int blocks;
    };

    const Ramp ramps[] = {
        { "120 to 30 BPM over 30 s", [] (int b) { return 120.0 - 90.0 * b / (blocksIn30Seconds - 1); }, blocksIn30Seconds },
        { "120 to 30 BPM and back, twice", [] (int b)
            {
                const auto phase = (double) (b % (2 * blocksIn30Seconds)) / blocksIn30Seconds;
                return 120.0 - 90.0 * (phase < 1.0 ? phase : 2.0 - phase);
            }, 4 * blocksIn30Seconds },
        { "a new tempo from 20 to 300 BPM in every block", [] (int b) { return 20.0 + (double) ((b * 7919) % 2801) / 10.0; }, blocksIn30Seconds },
    };

    for (const auto& ramp : ramps)
    {
        PreparedProcessor prepared (sampleRate, blockSize);
        setParameter (prepared.processor, timeBpmId, twoBars);
        auto block = noiseBlock (2, blockSize, 7);
        Totals totals;

        for (int b = 0; b < ramp.blocks; ++b)
        {
            prepared.playHead.bpm = ramp.tempoAtBlock (b);
            totals.add (processCounted (prepared, block));
        }

        EXPECT_LE (totals.allocatingBlocks, 5) << ramp.name;
        EXPECT_EQ (totals.locks, 0) << ramp.name;
        EXPECT_TRUE (prepared.processor.reverseEngine.hasSlice()) << ramp.name;
        std::cout << ramp.name << ": " << totals.allocatingBlocks << " allocating blocks, " << totals.allocations
                  << " allocations, " << totals.pageFaults << " page faults\n";
    }
}
