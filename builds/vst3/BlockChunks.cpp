/*
 * Splits one host block into chunks of at most a given length by copying the host's bus structs
 * into fixed arrays. Each chunk's channel pointers are moved on to its first sample. start must
 * succeed before hasNext and next are used. Each next call rewrites the same chunk and pointer
 * arrays.
 */
#include "BlockChunks.h"

#include <algorithm>

namespace ferrowen::vst3
{
    using namespace Steinberg;

    bool BlockChunks::start (const Vst::ProcessData& hostBlock, int32 chunkLength) noexcept
    {
        block = hostBlock;
        length = chunkLength;
        position = 0;

        // A non-positive length or an empty block is refused.
        if (length <= 0 || block.numSamples <= 0)
            return false;

        // The outputs are copied only if the inputs fit.
        return copyBuses (inputs, block.inputs, block.numInputs) && copyBuses (outputs, block.outputs, block.numOutputs);
    }

    // The buses' own fields, and each a run of the pointer list to hold its
    // channel pointers.
    bool BlockChunks::copyBuses (Direction& copy, const Vst::AudioBusBuffers* host, int32 numBuses) noexcept
    {
        if (numBuses <= 0 || host == nullptr)
            return true;

        if (numBuses > maxBuses)
            return false;

        size_t used = 0;

        for (int32 bus = 0; bus < numBuses; ++bus)
        {
            copy.buses[(size_t) bus] = host[bus];

            // A bus without channel pointers keeps the host's fields as they are.
            if (host[bus].channelBuffers32 == nullptr || host[bus].numChannels <= 0)
                continue;

            const auto numChannels = static_cast<size_t> (host[bus].numChannels);

            // All buses of one direction share the 128 channel slots.
            if (numChannels > copy.channels.size() - used)
                return false;

            copy.buses[(size_t) bus].channelBuffers32 = copy.channels.data() + used;
            used += numChannels;
        }

        return true;
    }

    void BlockChunks::moveTo (Direction& copy, const Vst::AudioBusBuffers* host, int32 numBuses, int32 offset) noexcept
    {
        if (numBuses <= 0 || host == nullptr)
            return;

        for (int32 bus = 0; bus < numBuses; ++bus)
        {
            const auto* hostChannels = host[bus].channelBuffers32;

            if (hostChannels == nullptr || host[bus].numChannels <= 0)
                continue;

            auto* channels = copy.buses[(size_t) bus].channelBuffers32;

            // A null channel pointer stays null instead of being offset.
            for (int32 channel = 0; channel < host[bus].numChannels; ++channel)
                channels[channel] = hostChannels[channel] == nullptr ? nullptr : hostChannels[channel] + offset;
        }
    }

    Vst::ProcessData& BlockChunks::next() noexcept
    {
        const auto offset = position;
        // Example: 1000 samples with length 512 give 512 samples at offset 0, then 488 at offset
        // 512.
        position += std::min (length, block.numSamples - position);

        chunk = block;
        chunk.numSamples = position - offset;
        // Without host buses, the chunk keeps the host's own value.
        chunk.inputs = block.numInputs > 0 && block.inputs != nullptr ? inputs.buses.data() : block.inputs;
        chunk.outputs = block.numOutputs > 0 && block.outputs != nullptr ? outputs.buses.data() : block.outputs;
        moveTo (inputs, block.inputs, block.numInputs, offset);
        moveTo (outputs, block.outputs, block.numOutputs, offset);

        // Only the first chunk carries the input changes and events.
        if (offset > 0)
        {
            chunk.inputParameterChanges = nullptr;
            chunk.inputEvents = nullptr;
        }

        // Only the last chunk carries the output changes and events.
        if (hasNext())
        {
            chunk.outputParameterChanges = nullptr;
            chunk.outputEvents = nullptr;
        }

        return chunk;
    }
}
