#include "AudioThreadGuard.h"
#include "support/TestHelpers.h"

#include "processor/ParameterIds.h"

using namespace ferrowen::test;

namespace
{
    // Processes one block the way the client layer would, counting only what
    // happens inside processBlock on this (the audio) thread.
    AudioThreadCounts processCounted (PreparedProcessor& prepared, juce::AudioBuffer<float>& block)
    {
        juce::MidiBuffer midi;
        AudioThreadGuard guard;
        prepared.processor.processBlock (block, midi);
        return guard.counts();
    }

    struct Totals
    {
        long allocations = 0;
        long locks = 0;

        void add (AudioThreadCounts c) { allocations += c.allocations; locks += c.locks; }
    };
}

TEST (RealtimeSafety, TheCountersSeeAllocationsAndLocks)
{
    AudioThreadGuard guard;
    void* volatile memory = std::malloc (64);
    std::free (memory);
    std::mutex mutex;
    { std::lock_guard<std::mutex> lock (mutex); }
    EXPECT_EQ (guard.counts().allocations, 1);
    EXPECT_EQ (guard.counts().locks, 1);
}

TEST (RealtimeSafety, SteadyStateNeitherAllocatesNorLocks)
{
    for (const auto channels : { 1, 2 })
    {
        PreparedProcessor prepared (48000.0, 512, channels);
        auto block = noiseBlock (channels, 512, 1);
        Totals totals;

        for (int n = 0; n < 3000; ++n)   // many slice ends at the default 1/4 note
            totals.add (processCounted (prepared, block));

        EXPECT_EQ (totals.allocations, 0) << channels << " channels";
        EXPECT_EQ (totals.locks, 0) << channels << " channels";
    }
}

TEST (RealtimeSafety, ChangesWithinTheReservedSliceNeitherAllocateNorLock)
{
    PreparedProcessor prepared (44100.0, 256);
    juce::Random random (42);
    Totals totals;

    for (int n = 0; n < 4000; ++n)
    {
        // Between blocks, as a host or the editor would: every change restarts the slice
        // in the next block, where the engine resizes it.
        switch (n % 7)
        {
            case 0: setParameter (prepared.processor, timeFreeId, 20.0f + random.nextFloat() * 1980.0f); break;
            case 1: setParameter (prepared.processor, timeBpmId, (float) random.nextInt (19)); break;   // up to 1 BAR
            case 2: setParameter (prepared.processor, syncId, random.nextBool() ? 1.0f : 0.0f); break;
            case 3: setParameter (prepared.processor, filterId, 20.0f + random.nextFloat() * 19980.0f); break;
            case 4: setParameter (prepared.processor, mixId, random.nextFloat() * 100.0f); break;
            case 5: prepared.playHead.bpm = 60.0 + random.nextDouble() * 140.0; break;
            case 6: prepared.playHead.isPlaying = random.nextInt (10) != 0; break;
        }

        auto block = noiseBlock (2, 1 + random.nextInt (256), (unsigned) n);
        totals.add (processCounted (prepared, block));
    }

    EXPECT_EQ (totals.allocations, 0);
    EXPECT_EQ (totals.locks, 0);
}

TEST (RealtimeSafety, ZeroLengthAndStoppedBlocksNeitherAllocateNorLock)
{
    PreparedProcessor prepared (96000.0, 64);
    juce::AudioBuffer<float> empty (2, 0);
    auto block = noiseBlock (2, 64, 3);
    Totals totals;

    for (int n = 0; n < 500; ++n)
    {
        prepared.playHead.isPlaying = (n / 50) % 2 == 0;
        totals.add (processCounted (prepared, n % 3 == 0 ? empty : block));
    }

    EXPECT_EQ (totals.allocations, 0);
    EXPECT_EQ (totals.locks, 0);
}

TEST (RealtimeSafety, ALongerBlockGrowsTheWetBufferOnceOnly)
{
    PreparedProcessor prepared (48000.0, 128);
    auto longBlock = noiseBlock (2, 2048, 4);

    processCounted (prepared, longBlock);
    Totals totals;

    for (int n = 0; n < 100; ++n)
        totals.add (processCounted (prepared, longBlock));

    EXPECT_EQ (totals.allocations, 0);
    EXPECT_EQ (totals.locks, 0);
}
