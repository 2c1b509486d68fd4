/*
 * Passes the AAX state chunk's bytes into and out of the processor unchanged, through its own
 * getStateInformation and setStateInformation.
 */
#include "AaxStateChunk.h"

namespace ferrowen::aax
{
    juce::MemoryBlock getStateChunk (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        return chunk;
    }

    void setStateChunk (juce::AudioProcessor& processor, const void* data, int sizeInBytes)
    {
        processor.setStateInformation (data, sizeInBytes);
    }
}
