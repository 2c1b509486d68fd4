#include "PluginProcessor.h"

#include "FiniteParameters.h"
#include "ParameterIds.h"

#include <cmath>
#include <functional>

namespace
{
    // JUCE reads a leading "nan" as not-a-number, which its range limiting would
    // pass on to the parameter and from there into the audio. Such a text holds
    // no usable number, so it gives 0 like any other text without one.
    // Infinity stays: the range limiting turns it into the nearer end.
    float numberAtStartOf (const juce::String& text)
    {
        const auto number = text.getFloatValue();
        return std::isnan (number) ? 0.0f : number;
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout MGFerrowenReverseEffectAudioProcessor::createParameterLayout()
{
    // An empty label, the generic category and a pair of text conversions.
    const auto withTexts = [] (std::function<juce::String (float, int)> toText,
                               std::function<float (const juce::String&)> fromText)
    {
        return juce::AudioParameterFloatAttributes()
            .withLabel ({})
            .withCategory (juce::AudioProcessorParameter::genericParameter)
            .withStringFromValueFunction (std::move (toText))
            .withValueFromStringFunction (std::move (fromText));
    };

    // Hosts show these texts and hand typed text back through the *FromText
    // conversions; the quirks of the readers (such as "440Hz" reading as 44)
    // are kept, since users and host projects may rely on them.

    auto timeFreeToText = [] (float value, int /*maximumStringLength*/)
    {
        return juce::String (value, 2);
    };

    auto timeFreeFromText = [] (const juce::String& text)
    {
        return numberAtStartOf (text);
    };

    // The division pair reaches the engine's names through the processor, so it
    // may run only on a fully constructed processor (the engine is built after
    // the parameters).
    auto divisionToText = [this] (float value, int /*maximumStringLength*/)
    {
        // JUCE only hands over whole indices 0..19; anything else is kept inside the table.
        const auto lastIndex = static_cast<float> (ReverseEngine::numDivisions - 1);
        const auto index = std::isnan (value) ? 0 : static_cast<int> (juce::jlimit (0.0f, lastIndex, value));
        return juce::String (reverseEngine.divisionNames[static_cast<size_t> (index)]);
    };

    auto divisionFromText = [this] (const juce::String& text)
    {
        for (int index = 0; index < ReverseEngine::numDivisions; ++index)
            if (juce::String (reverseEngine.divisionNames[static_cast<size_t> (index)]) == text)
                return static_cast<float> (index);

        return 0.0f;
    };

    auto filterToText = [] (float value, int /*maximumStringLength*/)
    {
        // 19999.99 itself still reads as kilohertz: only the top of the range is "OFF".
        if (value > 19999.99f)
            return juce::String ("OFF");

        if (value >= 1000.0f)
            return juce::String (value / 1000.0f, 2) + " kHz";

        return juce::String (value, 2) + " Hz";
    };

    auto filterFromText = [] (const juce::String& text)
    {
        if (text == "OFF")
            return 20000.0f;

        // The counts are the lengths of " kHz" and " Hz" with their blank; a unit
        // typed without the blank takes the number's last character with it.
        if (text.contains ("kHz"))
            return numberAtStartOf (text.dropLastCharacters (4)) * 1000.0f;

        if (text.contains ("Hz"))
            return numberAtStartOf (text.dropLastCharacters (3));

        return numberAtStartOf (text);
    };

    auto mixToText = [] (float value, int /*maximumStringLength*/)
    {
        // The product truncates to 0 exactly when it lies strictly between -1 and 1;
        // comparing avoids converting a value that does not fit an int.
        const auto hundredths = value * 100.0f;

        if (hundredths > -1.0f && hundredths < 1.0f)
            return juce::String ("0");

        return juce::String (value, 2);
    };

    auto mixFromText = [] (const juce::String& text)
    {
        return numberAtStartOf (text);
    };

    auto timeFree = std::make_unique<FiniteAudioParameterFloat> (juce::ParameterID { timeFreeId, 1 },
                                                                 timeFreeName,
                                                                 juce::NormalisableRange<float> (20.0f, 2000.0f, 1.0f, 1.0f),
                                                                 200.0f,
                                                                 withTexts (timeFreeToText, timeFreeFromText));

    auto timeBpm = std::make_unique<FiniteAudioParameterFloat> (juce::ParameterID { timeBpmId, 1 },
                                                                timeBpmName,
                                                                juce::NormalisableRange<float> (0.0f, 19.0f, 1.0f, 1.0f),
                                                                13.0f,
                                                                withTexts (divisionToText, divisionFromText));

    auto sync = std::make_unique<FiniteAudioParameterBool> (juce::ParameterID { syncId, 1 }, syncName, true);

    auto filter = std::make_unique<FiniteAudioParameterFloat> (juce::ParameterID { filterId, 1 },
                                                               filterName,
                                                               juce::NormalisableRange<float> (20.0f, 20000.0f, 0.01f, 0.3f),
                                                               20000.0f,
                                                               withTexts (filterToText, filterFromText));

    auto mix = std::make_unique<FiniteAudioParameterFloat> (juce::ParameterID { mixId, 1 },
                                                            mixName,
                                                            juce::NormalisableRange<float> (0.0f, 100.0f, 0.01f, 1.0f),
                                                            100.0f,
                                                            withTexts (mixToText, mixFromText));

    std::vector<std::unique_ptr<juce::RangedAudioParameter>> ordered;
    ordered.push_back (std::move (timeFree));
    ordered.push_back (std::move (timeBpm));
    ordered.push_back (std::move (sync));
    ordered.push_back (std::move (filter));
    ordered.push_back (std::move (mix));

    return { ordered.begin(), ordered.end() };
}
