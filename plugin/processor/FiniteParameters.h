#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// JUCE's float and boolean parameters, except that a normalised value that is
// not a number leaves them as they were. Hosts hand their normalised values
// to setValue (VST3: parameter changes in process() and setParamNormalized on
// the edit controller); JUCE's range limiting passes NaN on, and the parameter
// would then play NaN and save "nan". The VST3 module refuses such values
// before JUCE's client sees them (builds/vst3), the bypass's too; these keep
// the processor sound whatever hands it a value.

class FiniteAudioParameterFloat final : public juce::AudioParameterFloat
{
public:
    using AudioParameterFloat::AudioParameterFloat;

private:
    void setValue (float newValue) override;
};

class FiniteAudioParameterBool final : public juce::AudioParameterBool
{
public:
    using AudioParameterBool::AudioParameterBool;

private:
    void setValue (float newValue) override;
};
