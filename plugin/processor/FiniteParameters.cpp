#include "FiniteParameters.h"

#include <cmath>

namespace
{
    std::atomic<float>& storedValue (juce::AudioParameterFloat&) noexcept;
    std::atomic<float>& storedValue (juce::AudioParameterBool&) noexcept;

    // JUCE keeps both the stored value and its own setValue private, and a call
    // through a pointer to setValue would come back to the override. Names of
    // private members may still be used to explicitly instantiate a template
    // ([temp.explicit]), which is how storedValue reaches the value.
    template <typename Parameter, std::atomic<float> Parameter::* valueMember>
    struct PrivateValue
    {
        friend std::atomic<float>& storedValue (Parameter& parameter) noexcept { return parameter.*valueMember; }
    };

    template struct PrivateValue<juce::AudioParameterFloat, &juce::AudioParameterFloat::value>;
    template struct PrivateValue<juce::AudioParameterBool, &juce::AudioParameterBool::value>;
}

// Otherwise as JUCE's own: the float parameter keeps the value in its range's
// units, the boolean one the normalised value.
void FiniteAudioParameterFloat::setValue (float newValue)
{
    if (std::isnan (newValue))
        return;

    storedValue (*this) = convertFrom0to1 (newValue);
    valueChanged (get());
}

void FiniteAudioParameterBool::setValue (float newValue)
{
    if (std::isnan (newValue))
        return;

    storedValue (*this) = newValue;
    valueChanged (get());
}
