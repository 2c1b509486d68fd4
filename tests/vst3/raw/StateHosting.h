#pragma once

#include "HostedPlugin.h"
#include "TestSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ferrowen::test
{
    // The IDs of all the controller's parameters (the plug-in's five and the
    // client's bypass), in the controller's order.
    inline std::vector<Steinberg::Vst::ParamID> parameterIds (HostedPlugin& plugin)
    {
        std::vector<Steinberg::Vst::ParamID> ids;

        for (Steinberg::int32 i = 0; i < plugin.controller->getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info {};
            plugin.controller->getParameterInfo (i, info);
            ids.push_back (info.id);
        }

        return ids;
    }

    // Their normalised values.
    inline std::vector<Steinberg::Vst::ParamValue> hostValues (HostedPlugin& plugin)
    {
        std::vector<Steinberg::Vst::ParamValue> values;

        for (const auto id : parameterIds (plugin))
            values.push_back (plugin.controller->getParamNormalized (id));

        return values;
    }

    // Sets them in the same order, as a host's edits do while the transport is stopped.
    inline void setHostValues (HostedPlugin& plugin, const std::vector<Steinberg::Vst::ParamValue>& values)
    {
        const auto ids = parameterIds (plugin);

        for (size_t i = 0; i < ids.size() && i < values.size(); ++i)
            plugin.controller->setParamNormalized (ids[i], values[i]);
    }

    // Values far from the given ones, so that restoring a state changes every
    // parameter and JUCE writes each value it then holds into its own save.
    inline std::vector<Steinberg::Vst::ParamValue> otherThan (const std::vector<Steinberg::Vst::ParamValue>& values)
    {
        std::vector<Steinberg::Vst::ParamValue> others;

        for (auto value : values)
            others.push_back (value < 0.5 ? 0.9 : 0.1);

        return others;
    }

    // How the state tests play audio: stereo at 44.1 kHz in blocks of up to
    // 512 samples, the transport running.
    constexpr int maximumBlockSize = 512;

    inline bool startPlaying (HostedPlugin& plugin)
    {
        return plugin.prepare (44100.0, maximumBlockSize, 2);
    }

    // Plays a block of full-scale noise; true when process() succeeded and
    // every output sample is finite.
    inline bool playsFiniteAudio (HostedPlugin& plugin, TestSignal& noise, int numSamples = maximumBlockSize)
    {
        Channels output;

        if (! plugin.process (noise.block (2, numSamples, 1.0f), output, {}))
            return false;

        return std::all_of (output.begin(), output.end(), [] (const auto& channel)
        {
            return std::all_of (channel.begin(), channel.end(), [] (float sample) { return std::isfinite (sample); });
        });
    }

    // The parts of a state that JUCE's client wrote: the processor's blob, eight
    // zero bytes, JUCE's private data, its size (64-bit little-endian) and the
    // 15 bytes "JUCEPrivateData".
    constexpr size_t trailerMarkerSize = 15;

    inline size_t privateSizeFieldOffset (const std::vector<char>& state)
    {
        return state.size() - trailerMarkerSize - 8;
    }

    inline std::uint64_t privateSizeOf (const std::vector<char>& state)
    {
        std::uint64_t size = 0;

        for (size_t i = 0; i < 8; ++i)
            size |= static_cast<std::uint64_t> (static_cast<unsigned char> (state[privateSizeFieldOffset (state) + i])) << (8 * i);

        return size;
    }

    inline std::vector<char> withPrivateSize (std::vector<char> state, std::uint64_t size)
    {
        for (size_t i = 0; i < 8; ++i)
            state[privateSizeFieldOffset (state) + i] = static_cast<char> ((size >> (8 * i)) & 0xff);

        return state;
    }

    // The state with its private data replaced, the size field following.
    inline std::vector<char> withPrivateData (const std::vector<char>& state, const std::string& privateData)
    {
        const auto privateStart = privateSizeFieldOffset (state) - privateSizeOf (state);
        std::vector<char> result (state.begin(), state.begin() + (long) privateStart);
        result.insert (result.end(), privateData.begin(), privateData.end());
        result.insert (result.end(), state.end() - (long) (trailerMarkerSize + 8), state.end());
        return withPrivateSize (std::move (result), privateData.size());
    }
}
