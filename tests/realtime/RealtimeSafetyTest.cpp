/*
 * Checks that processBlock neither allocates nor takes a lock on the calling thread, counted by
 * AudioThreadGuard around each block through processCounted and summed in Totals. The first test
 * proves the counters see a malloc, a mutex lock and first-touch page faults. The others drive a
 * prepared processor through steady blocks, changes between blocks, empty and stopped blocks, and
 * blocks longer than prepared, expecting both totals to stay zero.
 */
#include "CountedProcessing.h"

#include "processor/ParameterIds.h"

#include <mutex>

using namespace ferrowen::test;

TEST (RealtimeSafety, TheCountersSeeAllocationsLocksAndPageFaults)
{
    // 4 MiB is above the 128 KiB mmap threshold the guard's source sets, and it is allocated
    // before the guard exists, so it is not counted.
    constexpr size_t freshBytes = 4 << 20;   // comes straight from the kernel, untouched
    auto* fresh = static_cast<volatile char*> (std::malloc (freshBytes));

    AudioThreadGuard guard;
    // The volatile pointer keeps the malloc from being optimised away; the free is never counted,
    // so exactly one allocation is expected.
    void* volatile memory = std::malloc (64);
    std::free (memory);
    std::mutex mutex;
    { std::lock_guard<std::mutex> lock (mutex); }
    const auto beforeTouch = guard.counts();

    for (size_t i = 0; i < freshBytes; i += 4096)
        fresh[i] = 1;

    const auto afterTouch = guard.counts();
    std::free (const_cast<char*> (fresh));

    EXPECT_EQ (afterTouch.allocations, 1);
    EXPECT_EQ (afterTouch.locks, 1);
    // Of the 1024 pages touched, at least 512 must show up as new faults.
    EXPECT_GE (afterTouch.pageFaults - beforeTouch.pageFaults, (long) (freshBytes / 4096) / 2);
}

TEST (RealtimeSafety, SteadyStateNeitherAllocatesNorLocks)
{
    for (const auto channels : { 1, 2 })
    {
        PreparedProcessor prepared (48000.0, 512, channels);
        auto block = noiseBlock (channels, 512, 1);
        Totals totals;

        // 3000 blocks of 512 samples at 48 kHz is 32 seconds of audio.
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

    // n % 7 takes each change in turn, about 571 times each over 4000 blocks.
    for (int n = 0; n < 4000; ++n)
    {
        // Between blocks, as a host or the editor would: every change restarts the slice
        // in the next block, where the engine resizes it.
        switch (n % 7)
        {
            case 0: setParameter (prepared.processor, timeFreeId, 20.0f + random.nextFloat() * 1980.0f); break;
            // nextInt (19) gives 0 to 18.
            case 1: setParameter (prepared.processor, timeBpmId, (float) random.nextInt (19)); break;   // up to 1 BAR
            case 2: setParameter (prepared.processor, syncId, random.nextBool() ? 1.0f : 0.0f); break;
            case 3: setParameter (prepared.processor, filterId, 20.0f + random.nextFloat() * 19980.0f); break;
            case 4: setParameter (prepared.processor, mixId, random.nextFloat() * 100.0f); break;
            case 5: prepared.playHead.bpm = 60.0 + random.nextDouble() * 140.0; break;
            case 6: prepared.playHead.isPlaying = random.nextInt (10) != 0; break;
        }

        // Block lengths from 1 to 256 stay within the prepared 256.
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
        // Playing for blocks 0 to 49, stopped for 50 to 99, and so on.
        prepared.playHead.isPlaying = (n / 50) % 2 == 0;
        // Every third block has zero samples.
        totals.add (processCounted (prepared, n % 3 == 0 ? empty : block));
    }

    EXPECT_EQ (totals.allocations, 0);
    EXPECT_EQ (totals.locks, 0);
}

TEST (RealtimeSafety, ALongerBlockGrowsTheWetBufferOnceOnly)
{
    PreparedProcessor prepared (48000.0, 128);
    auto longBlock = noiseBlock (2, 2048, 4);

    // This first 2048-sample block, sixteen times the prepared 128, is not counted; only the 100
    // that follow must be free of allocations.
    processCounted (prepared, longBlock);
    Totals totals;

    for (int n = 0; n < 100; ++n)
        totals.add (processCounted (prepared, longBlock));

    EXPECT_EQ (totals.allocations, 0);
    EXPECT_EQ (totals.locks, 0);
}
