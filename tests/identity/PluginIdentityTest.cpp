/*
 * Checks the name and version the plug-in reports against the expected values the support header
 * provides. createAs makes a processor through createPluginFilter under a chosen wrapper type.
 * prepared builds on it with a VST3 processor set up for the given channel count at 48 kHz in
 * blocks of 256.
 */
#include "support/ExpectedIdentity.h"
#include "support/TestHelpers.h"

#include <functional>

namespace ferrowen::test
{
    namespace
    {
        std::unique_ptr<juce::AudioProcessor> createAs (juce::AudioProcessor::WrapperType type)
        {
            juce::AudioProcessor::setTypeOfNextNewPlugin (type);
            std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
            // Resets the type after creation, so a later processor made elsewhere in the run does
            // not inherit this wrapper type.
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            return processor;
        }

        std::unique_ptr<juce::AudioProcessor> prepared (int channels)
        {
            auto processor = createAs (juce::AudioProcessor::wrapperType_VST3);
            processor->setPlayConfigDetails (channels, channels, 48000.0, 256);
            processor->prepareToPlay (48000.0, 256);
            return processor;
        }
    }

    // Hosts and the client layers ask for the name at any point of a
    // processor's life, including the short-lived ones made only to describe
    // the plug-in.
    TEST (PluginIdentity, NameIsTheSameInEveryState)
    {
        // Each entry pairs a description, shown when a check fails, with a maker for a processor
        // in that state; the restore case takes its state from a separately constructed processor.
        const std::pair<const char*, std::function<std::unique_ptr<juce::AudioProcessor>()>> states[] {
            { "created for the AAX description, never prepared",
              [] { return createAs (juce::AudioProcessor::wrapperType_AAX); } },
            { "created by the VST3 client, never prepared",
              [] { return createAs (juce::AudioProcessor::wrapperType_VST3); } },
            { "prepared for mono", [] { return prepared (1); } },
            { "prepared for stereo and released",
              [] { auto p = prepared (2); p->releaseResources(); return p; } },
            { "after restoring another instance's state",
              [] {
                  MGFerrowenReverseEffectAudioProcessor source;
                  juce::MemoryBlock state;
                  source.getStateInformation (state);
                  auto p = createAs (juce::AudioProcessor::wrapperType_VST3);
                  p->setStateInformation (state.getData(), (int) state.getSize());
                  return p;
              } },
        };

        for (const auto& [state, make] : states)
        {
            const auto processor = make();
            EXPECT_EQ (processor->getName(), expectedName) << state;
            EXPECT_EQ (processor->getName(), JucePlugin_Name) << state;
            // The alternate display names must be exactly one entry, the expected name, in every
            // state.
            EXPECT_EQ (processor->getAlternateDisplayNames(), juce::StringArray ({ expectedName })) << state;
        }
    }

    TEST (PluginIdentity, VersionCodeAndVersionStringDescribeTheSameVersion)
    {
        const auto parts = juce::StringArray::fromTokens (JucePlugin_VersionString, ".", "");
        // The version string must have exactly three dot-separated parts before they are packed.
        ASSERT_EQ (parts.size(), 3);

        // Packs major, minor and patch into one integer with 8 bits each for minor and patch, so
        // "1.2.3" gives 65536 + 512 + 3 = 66051.
        const auto fromString = parts[0].getIntValue() << 16 | parts[1].getIntValue() << 8 | parts[2].getIntValue();
        EXPECT_EQ (fromString, JucePlugin_VersionCode);
        EXPECT_EQ (JucePlugin_VersionCode, (int) expectedVersionCode);
        EXPECT_EQ (juce::String (JucePlugin_VersionString), expectedVersion);
    }
}
