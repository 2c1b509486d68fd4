#pragma once

// Fixtures that need JUCE alone: shared by the tests that link the plug-in's
// code, the tests that host the built module, and the benchmarks.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <memory>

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
}
