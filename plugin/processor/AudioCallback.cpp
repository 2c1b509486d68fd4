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
    copyParametersToEngine (nullptr);
    reverseEngine.writeSliceMemory();

    try
    {
        // Written once here, like the engine's reserve, so that the audio
        // thread never touches a page of it first.
        wetBuffer.setSize (static_cast<int> (spec.numChannels), static_cast<int> (spec.maximumBlockSize), false, false, true);
        wetBuffer.setNotClear();
        wetBuffer.clear();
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

void MGFerrowenReverseEffectAudioProcessor::copyParametersToEngine (const float* playingBlockTempo) noexcept
{
    auto& engine = reverseEngine;

    // The handler restarts the slice after writing each of the three fields
    // that decide its length, each time with the values written so far, and a
    // restart to a length of zero or less keeps the length the slice had: the
    // length that stands is the last positive one of the three. A playing
    // block begins with the engine's tempo test, which may restart the slice
    // once more. All of these come before any sample, so the lengths are
    // worked out first and the slice restarted once: a length that the next
    // step replaces never takes memory. Changes that arrive within one block
    // count as one.
    auto length = 0;

    auto step = [&]
    {
        if (const auto chosen = engine.chosenLength(); chosen > 0)
            length = chosen;
    };

    engine.timeFree = rawValues.timeFree->load();
    step();
    engine.timeBpm = rawValues.timeBpm->load();
    step();
    engine.sync = rawValues.sync->load();
    step();
    engine.filter = rawValues.filter->load();
    engine.mix = rawValues.mix->load();

    if (playingBlockTempo != nullptr && ReverseEngine::tempoHundredths (engine.bpm) != ReverseEngine::tempoHundredths (*playingBlockTempo))
    {
        engine.bpm = *playingBlockTempo;
        step();
    }

    engine.restart (length);
}

void MGFerrowenReverseEffectAudioProcessor::applyPendingParameterChanges (const float* playingBlockTempo) noexcept
{
    const auto changes = parameterChangeCount.load (std::memory_order_acquire);

    if (changes == appliedChangeCount)
        return;

    appliedChangeCount = changes;
    copyParametersToEngine (playingBlockTempo);
}

void MGFerrowenReverseEffectAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        if (ch < buffer.getNumChannels())
            buffer.clear (ch, 0, numSamples);

    const auto transport = readTransport (getPlayHead());
    const auto tempo = static_cast<float> (transport.tempo);

    if (! engineOwnership.tryTakeForBlock())
        return;

    // Before the first prepareToPlay, or with more channels than it prepared
    // for, the engine cannot address the block: it passes through dry. While
    // the transport plays, the engine works on a copy of the block.
    const auto engineRuns = preparedChannels >= 0 && buffer.getNumChannels() <= preparedChannels
                         && (! transport.isPlaying || copyToWetBuffer (buffer));

    // The engine will run its tempo test at this block's first sample.
    const auto testsTempo = engineRuns && transport.isPlaying && numSamples > 0;
    applyPendingParameterChanges (testsTempo ? &tempo : nullptr);

    if (! engineRuns)
    {
        engineOwnership.release();
        return;
    }

    if (! transport.isPlaying)
    {
        // Stopped, the engine only restarts its slice and hands the block back
        // as it came: the wet signal is the input itself and needs no copy.
        reverseEngine.process (buffer, tempo, false);
        mixWetIntoBlock (buffer, buffer);
        engineOwnership.release();
        return;
    }

    reverseEngine.process (wetBuffer, tempo, true);
    mixWetIntoBlock (buffer, wetBuffer);

    engineOwnership.release();
}

bool MGFerrowenReverseEffectAudioProcessor::copyToWetBuffer (const juce::AudioBuffer<float>& block) noexcept
{
    try
    {
        // Kept between blocks; grows only when a longer block than any before arrives.
        wetBuffer.makeCopyOf (block, true);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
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
