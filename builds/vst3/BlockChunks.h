#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <array>

namespace ferrowen::vst3
{
    // A host block longer than the size the instance was prepared for, seen as
    // a run of blocks that fit: JUCE's client copies each block into buffers of
    // the prepared size and would write past them. Each chunk is the host's
    // block with the channel pointers moved on to the chunk's first sample.
    // The parameter changes and events go with the first chunk, and the
    // output parameter changes with the last, since JUCE reports every change
    // made since its last report. The transport stays as the host gave it:
    // the effect reads only its tempo and whether it plays.
    //
    // Single precision only, as the plug-in processes. Lives in the component
    // and serves its process() calls, on the audio thread: its pointer lists
    // are fixed arrays, so it allocates nothing.
    class BlockChunks
    {
    public:
        // More buses or channels than these, and the block cannot be split.
        static constexpr int maxBuses = 16;
        static constexpr int maxChannels = 128;

        // Whether the block's buses fit the fixed lists; then it can be split
        // into chunks of at most chunkLength samples.
        bool start (const Steinberg::Vst::ProcessData& block, Steinberg::int32 chunkLength) noexcept;

        bool hasNext() const noexcept { return position < block.numSamples; }

        // The next chunk, valid until the next call.
        Steinberg::Vst::ProcessData& next() noexcept;

    private:
        struct Direction
        {
            std::array<Steinberg::Vst::AudioBusBuffers, maxBuses> buses;
            std::array<Steinberg::Vst::Sample32*, maxChannels> channels;
        };

        bool copyBuses (Direction& copy, const Steinberg::Vst::AudioBusBuffers* host, Steinberg::int32 numBuses) noexcept;
        void moveTo (Direction& copy, const Steinberg::Vst::AudioBusBuffers* host, Steinberg::int32 numBuses, Steinberg::int32 offset) noexcept;

        Steinberg::Vst::ProcessData block;
        Steinberg::Vst::ProcessData chunk;
        Direction inputs, outputs;
        Steinberg::int32 length = 0;
        Steinberg::int32 position = 0;
    };
}
