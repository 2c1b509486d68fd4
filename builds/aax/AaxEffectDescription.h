#pragma once

#include "AaxStemFormats.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace ferrowen::aax
{
    // One configuration the AAX module registers: a pair of main stem formats
    // with the IDs under which hosts store it in sessions.
    struct ComponentDescriptor
    {
        juce::uint32 manufacturerId = 0;
        juce::uint32 productId = 0;
        bool canBypass = false;
        StemFormat inputStemFormat = StemFormat::none;
        StemFormat outputStemFormat = StemFormat::none;
        juce::uint32 nativePluginId = 0;
        juce::uint32 audioSuitePluginId = 0;
        bool multiMonoSupport = false;
        int midiNodes = 0;
        int meters = 0;
        bool sideChainInput = false;
        int auxOutputStems = 0;
    };

    // What the AAX module tells a host that registers it.
    struct EffectDescription
    {
        juce::String effectIdentifier;
        juce::String manufacturerName;
        juce::StringArray packageNames;
        juce::uint32 packageVersion = 0;
        juce::StringArray effectNames;
        juce::uint32 category = 0;
        bool hostGeneratedGui = true;
        juce::String pageTableFile;
        std::vector<ComponentDescriptor> components;
    };

    // The description JUCE's AAX client gives, computed from the build's identity
    // settings and from a processor created for the purpose and deleted before
    // returning, as the client does. Offers the host every stem format of
    // clientStemFormats. Call with JUCE initialised, on the message thread.
    EffectDescription describeEffect();
}
