#include "PluginProcessor.h"

#include <cmath>

// Host state threads. The blob holds the parameter state as single-line XML in
// JUCE's binary wrapper ("VC2!", text length, text, terminating zero).

namespace
{
    // JUCE's XML reader, and the value tree made from its result, recurse once
    // per level of nesting: a crafted text nested a few thousand levels deep
    // would overflow the stack of the host's thread. The plug-in writes eight
    // tags; a text with far more than that is not one of its states.
    bool hasFewTags (const juce::String& text)
    {
        constexpr int maximumTags = 256;
        int tags = 0;

        // Counted as JUCE decodes the text, so no encoding of '<' slips past.
        for (const auto character : text)
            if (character == '<' && ++tags > maximumTags)
                return false;

        return true;
    }

    // JUCE's getXmlFromBinary with two tests more. The text must be well-formed
    // UTF-8, as an XML document must be: JUCE's XML parser steps over a
    // multi-byte sequence cut short by the end of the text and reads on past the
    // end of its buffer. And it must hold few tags (above).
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

        if (! hasFewTags (decoded))
            return {};

        return juce::parseXML (decoded);
    }

    const char* const parameterElementType = "PARAM";
    const char* const idAttribute = "id";
    const char* const valueAttribute = "value";

    // A value that reads as not-a-number would get past JUCE's range limiting
    // into the parameter and from there into the audio. It counts as unreadable,
    // which JUCE reads as 0 for any other text.
    void readNotANumberAsZero (juce::ValueTree& restored, juce::AudioProcessorValueTreeState& parameters)
    {
        for (auto element : restored)
            if (parameters.getParameter (element[idAttribute].toString()) != nullptr
                && std::isnan (static_cast<double> (element[valueAttribute])))
                element.setProperty (valueAttribute, 0.0, nullptr);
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
    readNotANumberAsZero (restored, parameters);
    keepParametersLeftOut (restored, parameters, getParameters());

    // Only parameters whose value changes tell their listeners, so restoring the
    // values already held leaves the engine's slice running.
    parameters.replaceState (restored);
}
