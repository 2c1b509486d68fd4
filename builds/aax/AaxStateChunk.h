#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ferrowen::aax
{
    // The chunk type under which the AAX module stores the processor's state,
    // 'juce', beside the host's own chunk of all control values.
    inline constexpr juce::uint32 stateChunkType = 0x6A756365;

    // The chunk's data as the AAX module hands it to a host: exactly the
    // processor's state blob.
    juce::MemoryBlock getStateChunk (juce::AudioProcessor& processor);

    // Restores a chunk a host hands back, through the processor's own restore,
    // which ignores data it cannot read.
    void setStateChunk (juce::AudioProcessor& processor, const void* data, int sizeInBytes);
}
