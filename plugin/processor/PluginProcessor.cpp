/*
 * Builds the plugin's audio processor with a stereo-in, stereo-out bus layout, a parameter tree
 * and cached atomic pointers to five parameters' raw values. The processor listens to those five
 * parameters from construction until destruction.
 */
#include "PluginProcessor.h"

#include "ParameterIds.h"
#include "editor/PluginEditor.h"

namespace
{
    // The same list drives adding and removing listeners, so each parameter listened to is also
    // unlisted.
    const juce::String* const listenedParameterIds[] { &timeFreeId, &timeBpmId, &syncId, &filterId, &mixId };
}

// rawValues is declared after parameters, so the tree exists when its raw value pointers are
// fetched.
MGFerrowenReverseEffectAudioProcessor::MGFerrowenReverseEffectAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, juce::Identifier ("PARAMETERS"), createParameterLayout()),
      rawValues { parameters.getRawParameterValue (timeFreeId),
                  parameters.getRawParameterValue (timeBpmId),
                  parameters.getRawParameterValue (syncId),
                  parameters.getRawParameterValue (filterId),
                  parameters.getRawParameterValue (mixId) }
{
    for (auto* id : listenedParameterIds)
        parameters.addParameterListener (*id, this);
}

MGFerrowenReverseEffectAudioProcessor::~MGFerrowenReverseEffectAudioProcessor()
{
    // First, so no parameter change can reach the engine while it is destroyed.
    for (auto* id : listenedParameterIds)
        parameters.removeParameterListener (*id, this);
}

const juce::String MGFerrowenReverseEffectAudioProcessor::getName() const
{
    return JucePlugin_Name;
}

juce::AudioProcessorEditor* MGFerrowenReverseEffectAudioProcessor::createEditor()
{
    return new MGFerrowenReverseEffectAudioProcessorEditor (*this, parameters);
}

bool MGFerrowenReverseEffectAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // With no output bus the set is empty and fails the mono/stereo test.
    const auto mainOutput = layouts.outputBuses.isEmpty() ? juce::AudioChannelSet() : layouts.outputBuses.getReference (0);

    if (mainOutput != juce::AudioChannelSet::mono() && mainOutput != juce::AudioChannelSet::stereo())
        return false;

    const auto mainInput = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet() : layouts.inputBuses.getReference (0);

    // Mono in with stereo out is rejected, as is a missing input bus.
    return mainInput == mainOutput;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MGFerrowenReverseEffectAudioProcessor();
}
