#pragma once

#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <random>
#include <vector>

namespace ferrowen::test
{
    // JUCE's message manager must exist while processors and value-tree states live.
    class JuceEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        void TearDown() override { initialiser.reset(); }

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

    inline void setParameter (MGFerrowenReverseEffectAudioProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    inline float parameterValue (MGFerrowenReverseEffectAudioProcessor& processor, const juce::String& id)
    {
        return processor.parameters.getRawParameterValue (id)->load();
    }

    // A processor as a host sees it after activation, with a play head installed.
    struct PreparedProcessor
    {
        explicit PreparedProcessor (double sampleRate = 44100.0, int blockSize = 512, int channels = 2)
        {
            const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
            processor.setPlayConfigDetails (channels, channels, sampleRate, blockSize);
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (set);
            layout.outputBuses.add (set);
            processor.setBusesLayout (layout);
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (sampleRate, blockSize);
        }

        void process (juce::AudioBuffer<float>& block)
        {
            juce::MidiBuffer midi;
            processor.processBlock (block, midi);
        }

        MGFerrowenReverseEffectAudioProcessor processor;
        FakePlayHead playHead;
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
