#pragma once

#include "AudioThreadGuard.h"
#include "support/TestHelpers.h"

namespace ferrowen::test
{
    // Processes one block the way the client layer would, counting only what
    // happens inside processBlock on this (the audio) thread.
    inline AudioThreadCounts processCounted (PreparedProcessor& prepared, juce::AudioBuffer<float>& block)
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
        long pageFaults = 0;
        long allocatingBlocks = 0;

        void add (AudioThreadCounts c)
        {
            allocations += c.allocations;
            locks += c.locks;
            pageFaults += c.pageFaults;
            allocatingBlocks += c.allocations > 0 ? 1 : 0;
        }
    };
}
