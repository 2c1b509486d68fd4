#pragma once

#include "EngineOwnership.h"
#include "ReverseEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class MGFerrowenReverseEffectAudioProcessor : public juce::AudioProcessor,
                                              private juce::AudioProcessorValueTreeState::Listener
{
public:
    MGFerrowenReverseEffectAudioProcessor();
    ~MGFerrowenReverseEffectAudioProcessor() override;

    const juce::String getName() const override;

    // Audio callback: prepareToPlay, releaseResources and processBlock.
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState parameters;
    ReverseEngine reverseEngine;

private:
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Runs on whichever thread changed a parameter; it only publishes the change.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Audio thread (or prepareToPlay holding the engine): copies the current
    // parameter values into the engine and restarts its slice; given the tempo
    // of a playing block about to be processed, also what the engine's tempo
    // test would do at its first sample.
    void copyParametersToEngine (const float* playingBlockTempo) noexcept;
    void applyPendingParameterChanges (const float* playingBlockTempo) noexcept;
    bool copyToWetBuffer (const juce::AudioBuffer<float>& block) noexcept;
    void mixWetIntoBlock (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& wet) const noexcept;

    struct RawParameterValues
    {
        std::atomic<float>* timeFree;
        std::atomic<float>* timeBpm;
        std::atomic<float>* sync;
        std::atomic<float>* filter;
        std::atomic<float>* mix;
    };

    RawParameterValues rawValues;

    // Parameter changes reach the engine as a count: any thread bumps it, the
    // audio thread compares it with the last count it applied at the start of
    // each block and then reads all five values itself. A change therefore
    // restarts the slice at a block boundary, never in the middle of one, and
    // no engine field is ever written by two threads.
    std::atomic<juce::uint32> parameterChangeCount { 0 };
    juce::uint32 appliedChangeCount = 0;

    EngineOwnership engineOwnership;
    int preparedChannels = -1;            // guarded by engineOwnership; -1 until prepared
    juce::AudioBuffer<float> wetBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MGFerrowenReverseEffectAudioProcessor)
};
