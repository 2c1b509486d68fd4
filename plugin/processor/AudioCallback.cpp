#include "PluginProcessor.h"

#include "DryWetMix.h"

#include <cmath>
#include <new>

namespace
{
    constexpr double fallbackTempo = 120.0;

    struct Transport
    {
        double tempo = fallbackTempo;
        bool isPlaying = true;
    };

    // A host that reports no play head or no position gets the effect as if its
    // transport played at 120 BPM, rather than a silent or frozen one.
    Transport readTransport (juce::AudioPlayHead* playHead) noexcept
    {
        Transport transport;

        if (playHead == nullptr)
            return transport;

        const auto position = playHead->getPosition();

        if (! position.hasValue())
            return transport;

        if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm != 0.0 && std::isfinite (*bpm))
            transport.tempo = *bpm;

        transport.isPlaying = position->getIsPlaying();
        return transport;
    }
}

//==============================================================================
// Any thread.

void MGFerrowenReverseEffectAudioProcessor::parameterChanged (const juce::String&, float)
{
    parameterChangeCount.fetch_add (1, std::memory_order_release);
}

//==============================================================================
// Activation thread.

void MGFerrowenReverseEffectAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const juce::dsp::ProcessSpec spec { sampleRate,
                                        static_cast<juce::uint32> (juce::jmax (0, samplesPerBlock)),
                                        static_cast<juce::uint32> (getTotalNumOutputChannels()) };

    engineOwnership.takeForPreparation();

    reverseEngine.prepare (spec);
    appliedChangeCount = parameterChangeCount.load (std::memory_order_acquire);
    copyParametersToEngine();

    try
    {
        wetBuffer.setSize (static_cast<int> (spec.numChannels), static_cast<int> (spec.maximumBlockSize), false, false, true);
        preparedChannels = static_cast<int> (spec.numChannels);
    }
    catch (const std::bad_alloc&)
    {
        preparedChannels = -1;
    }

    engineOwnership.release();
}

void MGFerrowenReverseEffectAudioProcessor::releaseResources()
{
}

//==============================================================================
// Audio thread.

void MGFerrowenReverseEffectAudioProcessor::copyParametersToEngine() noexcept
{
    reverseEngine.timeFree = rawValues.timeFree->load();
    reverseEngine.timeBpm = rawValues.timeBpm->load();
    reverseEngine.sync = rawValues.sync->load();
    reverseEngine.filter = rawValues.filter->load();
    reverseEngine.mix = rawValues.mix->load();

    // One recomputation with all five values in place settles the slice exactly
    // as three successive ones would.
    reverseEngine.updateLength();
}

void MGFerrowenReverseEffectAudioProcessor::applyPendingParameterChanges() noexcept
{
    const auto changes = parameterChangeCount.load (std::memory_order_acquire);

    if (changes == appliedChangeCount)
        return;

    appliedChangeCount = changes;
    copyParametersToEngine();
}

void MGFerrowenReverseEffectAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        if (ch < buffer.getNumChannels())
            buffer.clear (ch, 0, numSamples);

    const auto transport = readTransport (getPlayHead());

    if (! engineOwnership.tryTakeForBlock())
        return;

    applyPendingParameterChanges();

    // Before the first prepareToPlay, or with more channels than it prepared
    // for, the engine cannot address the block: it passes through dry.
    if (preparedChannels < 0 || buffer.getNumChannels() > preparedChannels)
    {
        engineOwnership.release();
        return;
    }

    if (! transport.isPlaying)
    {
        // Stopped, the engine only restarts its slice and hands the block back
        // as it came: the wet signal is the input itself and needs no copy.
        reverseEngine.process (buffer, static_cast<float> (transport.tempo), false);
        mixWetIntoBlock (buffer, buffer);
        engineOwnership.release();
        return;
    }

    try
    {
        // Kept between blocks; grows only when a longer block than any before arrives.
        wetBuffer.makeCopyOf (buffer, true);
    }
    catch (const std::bad_alloc&)
    {
        engineOwnership.release();
        return;
    }

    reverseEngine.process (wetBuffer, static_cast<float> (transport.tempo), true);
    mixWetIntoBlock (buffer, wetBuffer);

    engineOwnership.release();
}

void MGFerrowenReverseEffectAudioProcessor::mixWetIntoBlock (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& wet) const noexcept
{
    const auto wetShare = reverseEngine.mix / 100.0f;
    const auto numChannels = juce::jmin (getTotalNumOutputChannels(), block.getNumChannels());

    for (int ch = 0; ch < numChannels; ++ch)
    {
        if (&wet == &block)
            DryWetMix::mixWithItself (block.getWritePointer (ch), block.getNumSamples(), wetShare);
        else
            DryWetMix::mix (block.getWritePointer (ch), wet.getReadPointer (ch), block.getNumSamples(), wetShare);
    }
}
