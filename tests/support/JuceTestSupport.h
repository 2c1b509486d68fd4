#pragma once

// Fixtures that need JUCE alone: shared by the tests that link the plug-in's
// code, the tests that host the built module, and the benchmarks.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <cstring>
#include <memory>
#include <random>

namespace ferrowen::test
{
    // JUCE's message manager must exist while processors, value-tree states and
    // hosted plug-ins live; the thread that sets it up becomes the message thread.
    class JuceSession
    {
    public:
        void start() { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        void stop() { initialiser.reset(); }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    // A play head whose tempo and transport the test sets; reports no tempo when
    // the optional is empty, and no position at all when hasPosition is false.
    class FakePlayHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override
        {
            if (! hasPosition)
                return {};

            PositionInfo info;
            info.setBpm (bpm);
            info.setIsPlaying (isPlaying);
            return info;
        }

        juce::Optional<double> bpm = 120.0;
        bool isPlaying = true;
        bool hasPosition = true;
    };

    inline juce::AudioBuffer<float> noiseBlock (int channels, int samples, unsigned seed)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> amplitude (-1.0f, 1.0f);
        juce::AudioBuffer<float> block (channels, samples);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < samples; ++i)
                block.setSample (ch, i, amplitude (random));

        return block;
    }

    inline bool buffersEqual (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;

        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;

        return true;
    }
}
