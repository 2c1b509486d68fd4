#include "PluginProcessor.h"

#include "StateText.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Host state threads. The blob holds the parameter state as single-line XML in
// JUCE's binary wrapper ("VC2!", text length, text, terminating zero).

namespace
{
    // JUCE's getXmlFromBinary with two tests more. The text must be well-formed
    // UTF-8, as an XML document must be: JUCE's XML parser steps over a
    // multi-byte sequence cut short by the end of the text and reads on past the
    // end of its buffer. And it must be one that JUCE's parser handles soundly
    // (StateText.h).
    std::unique_ptr<juce::XmlElement> parseStateBlob (const void* data, int sizeInBytes)
    {
        constexpr juce::uint32 magic = 0x21324356; // "VC2!"
        const auto* bytes = static_cast<const char*> (data);

        if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (bytes) != magic)
            return {};

        const auto textLength = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));

        if (textLength <= 0)
            return {};

        // Nothing past sizeInBytes is read, the terminator included.
        const auto* text = bytes + 8;
        const auto textBytes = juce::jmin (textLength, sizeInBytes - 8);

        if (! juce::CharPointer_UTF8::isValidString (text, textBytes))
            return {};

        const auto decoded = juce::String::fromUTF8 (text, textBytes);

        if (! isSafeStateText (decoded))
            return {};

        return juce::parseXML (decoded);
    }

    const char* const parameterElementType = "PARAM";
    const char* const idAttribute = "id";
    const char* const valueAttribute = "value";

    // A document that names an attribute twice is not XML, and the tree JUCE
    // makes of it holds the property twice (also for an attribute beside its
    // "base64:" form): the first plays, the last is saved.
    bool holdsRepeatedProperty (const juce::ValueTree& tree)
    {
        std::vector<juce::String> names;

        for (int i = 0; i < tree.getNumProperties(); ++i)
            names.push_back (tree.getPropertyName (i).toString());

        std::sort (names.begin(), names.end());

        if (std::adjacent_find (names.begin(), names.end()) != names.end())
            return true;

        for (const auto& child : tree)
            if (holdsRepeatedProperty (child))
                return true;

        return false;
    }

    // The value a parameter holds once JUCE has bound it to this element
    // (AudioProcessorValueTreeState::setNewState, the parameter's setValue, and
    // the state reading the value back through the parameter): the element's
    // value or, without one, the default; snapped to the range's step and
    // limited to it. A value that reads as not-a-number counts as unreadable,
    // which JUCE reads as 0 for any other text.
    float boundValue (const juce::RangedAudioParameter& parameter, float current, const juce::ValueTree& element)
    {
        const auto defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
        float stored = element.getProperty (valueAttribute, defaultValue);

        if (std::isnan (stored))
            stored = 0.0f;

        if (stored == current)
            return current;

        const auto set = parameter.convertFrom0to1 (parameter.convertTo0to1 (stored));
        return parameter.convertFrom0to1 (parameter.convertTo0to1 (set));
    }

    // What is saved after a restore must be what plays. JUCE binds each child
    // whose id names a parameter, a later one overriding an earlier, and writes
    // a value back only when the parameter's value changes: an out-of-range or
    // off-step value, or one equal to what the parameter held, would be saved
    // as read while the parameter plays another. So each bound element takes
    // the exact value its parameter will hold, and only the last element per
    // parameter stays (an earlier one would be saved with a value that never
    // played, and fall behind every later change).
    void settleBoundElements (juce::ValueTree& restored, juce::AudioProcessorValueTreeState& parameters)
    {
        std::vector<juce::ValueTree> kept;
        juce::StringArray bound;

        for (int i = restored.getNumChildren(); --i >= 0;)
        {
            auto element = restored.getChild (i);
            const auto id = element[idAttribute].toString();

            if (const auto* parameter = parameters.getParameter (id))
            {
                if (bound.contains (id))
                    continue;

                bound.add (id);
                const auto current = parameters.getRawParameterValue (id)->load();
                element.setProperty (valueAttribute, boundValue (*parameter, current, element), nullptr);
            }

            kept.push_back (element);
        }

        if ((int) kept.size() == restored.getNumChildren())
            return;

        // Rebuilt rather than removed one by one, which would take time growing
        // with the square of a wide document's children.
        restored.removeAllChildren (nullptr);

        for (auto element = kept.rbegin(); element != kept.rend(); ++element)
            restored.appendChild (*element, nullptr);
    }

    // A parameter that the document leaves out keeps its current value. JUCE
    // appends an element holding only the id for it and then reads the missing
    // value as the default; handing it the element with the current value up
    // front means the value does not move (no listener runs) and later saves
    // write it. They are appended in the order JUCE would use.
    void keepParametersLeftOut (juce::ValueTree& restored,
                                juce::AudioProcessorValueTreeState& parameters,
                                const juce::Array<juce::AudioProcessorParameter*>& all)
    {
        juce::StringArray ids;

        for (auto* parameter : all)
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
                ids.add (withId->paramID);

        ids.sort (false);

        for (const auto& id : ids)
        {
            if (restored.getChildWithProperty (idAttribute, id).isValid())
                continue;

            juce::ValueTree element (parameterElementType);
            element.setProperty (idAttribute, id, nullptr);
            element.setProperty (valueAttribute, parameters.getRawParameterValue (id)->load(), nullptr);
            restored.appendChild (element, nullptr);
        }
    }
}

void MGFerrowenReverseEffectAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void MGFerrowenReverseEffectAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr)
        return;

    const auto xml = parseStateBlob (data, sizeInBytes);

    // The tag is compared without regard to case, so a root "parameters" restores.
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;

    auto restored = juce::ValueTree::fromXml (*xml);

    if (holdsRepeatedProperty (restored))
        return;

    settleBoundElements (restored, parameters);
    keepParametersLeftOut (restored, parameters, getParameters());

    // Only parameters whose value changes tell their listeners, so restoring the
    // values already held leaves the engine's slice running.
    parameters.replaceState (restored);
}
