#include "PluginProcessor.h"

#include "ParameterIds.h"

juce::AudioProcessorValueTreeState::ParameterLayout MGFerrowenReverseEffectAudioProcessor::createParameterLayout()
{
    const auto generic = juce::AudioProcessorParameter::genericParameter;

    auto timeFree = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { timeFreeId, 1 },
                                                                 timeFreeName,
                                                                 juce::NormalisableRange<float> (20.0f, 2000.0f, 1.0f, 1.0f),
                                                                 200.0f,
                                                                 juce::String(),
                                                                 generic);

    auto timeBpm = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { timeBpmId, 1 },
                                                                timeBpmName,
                                                                juce::NormalisableRange<float> (0.0f, 19.0f, 1.0f, 1.0f),
                                                                13.0f,
                                                                juce::String(),
                                                                generic);

    auto sync = std::make_unique<juce::AudioParameterBool> (juce::ParameterID { syncId, 1 }, syncName, true);

    auto filter = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { filterId, 1 },
                                                               filterName,
                                                               juce::NormalisableRange<float> (20.0f, 20000.0f, 0.01f, 0.3f),
                                                               20000.0f,
                                                               juce::String(),
                                                               generic);

    auto mix = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { mixId, 1 },
                                                            mixName,
                                                            juce::NormalisableRange<float> (0.0f, 100.0f, 0.01f, 1.0f),
                                                            100.0f,
                                                            juce::String(),
                                                            generic);

    std::vector<std::unique_ptr<juce::RangedAudioParameter>> ordered;
    ordered.push_back (std::move (timeFree));
    ordered.push_back (std::move (timeBpm));
    ordered.push_back (std::move (sync));
    ordered.push_back (std::move (filter));
    ordered.push_back (std::move (mix));

    return { ordered.begin(), ordered.end() };
}
