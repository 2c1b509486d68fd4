#pragma once

#include <cstdint>
#include <vector>

namespace ferrowen::test
{
    // Noise that every platform generates bit for bit alike: integer arithmetic
    // only, so the Linux and Windows runs feed the plug-in identical input.
    class TestSignal
    {
    public:
        explicit TestSignal (std::uint32_t seed) : state (seed) {}

        // Uniform in [-amplitude, amplitude), never denormal.
        float next (float amplitude = 0.5f)
        {
            state = state * 1664525u + 1013904223u;
            const auto unit = static_cast<float> (state >> 8) / 16777216.0f;   // [0, 1), exact
            return (unit * 2.0f - 1.0f) * amplitude;
        }

        std::vector<std::vector<float>> block (int numChannels, int numSamples, float amplitude = 0.5f)
        {
            std::vector<std::vector<float>> channels (static_cast<size_t> (numChannels),
                                                      std::vector<float> (static_cast<size_t> (numSamples)));
            for (int i = 0; i < numSamples; ++i)
                for (auto& channel : channels)
                    channel[static_cast<size_t> (i)] = next (amplitude);

            return channels;
        }

    private:
        std::uint32_t state;
    };
}
