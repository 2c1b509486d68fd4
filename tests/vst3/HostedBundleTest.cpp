/*
 * Checks the built VST3 bundle as JUCE's own VST3 host finds and loads it: one effect description
 * with the expected identity, five named parameters followed by a bypass parameter, their
 * defaults, and which bus layouts an instance accepts. Each test after the first builds its own
 * HostedPlugin, which describes the bundle, instantiates it in stereo and prepares it, then
 * releases it when the test ends.
 */
#include "HostedPlugin.h"

#include "support/ExpectedIdentity.h"

using namespace ferrowen::vst3test;
using namespace ferrowen::test;

TEST (HostedBundle, IsFoundAndDescribedAsTheEffect)
{
    // ASSERT ends the test here, printing the path, because every later check would fail for the
    // same reason if the bundle were missing.
    ASSERT_TRUE (builtBundle().isDirectory()) << builtBundle().getFullPathName();

    juce::VST3PluginFormat format;
    EXPECT_TRUE (format.fileMightContainThisPluginType (builtBundle().getFullPathName()));

    const auto descriptions = describeBuiltBundle();
    // ASSERT rather than EXPECT, so descriptions[0] is never read from an empty array.
    ASSERT_EQ (descriptions.size(), 1);

    const auto& description = *descriptions[0];
    EXPECT_EQ (description.name, expectedName);
    EXPECT_EQ (description.descriptiveName, expectedName);
    EXPECT_EQ (description.manufacturerName, expectedVendor);
    EXPECT_EQ (description.version, expectedVersion);
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_FALSE (description.isInstrument);
    // The identifier is the same full path handed to findAllTypesForFile, so the description leads
    // a host back to this bundle.
    EXPECT_EQ (description.fileOrIdentifier, builtBundle().getFullPathName());
}

TEST (HostedBundle, ListsTheFiveParametersInOrderThenTheClientsBypass)
{
    HostedPlugin hosted;
    const auto& parameters = hosted.instance->getParameters();

    const juce::StringArray expected { "Time Free", "Time BPM", "Sync", "Filter", "Mix", "Bypass" };
    juce::StringArray names;

    for (auto* parameter : parameters)
        names.add (parameter->getName (128));

    // Comparing whole arrays makes order count, not just membership.
    EXPECT_EQ (names, expected);

    // Stops here on a count mismatch, so getLast below always refers to the sixth entry.
    ASSERT_EQ (parameters.size(), expected.size());
    EXPECT_EQ (hosted.instance->getBypassParameter(), parameters.getLast());

    for (auto* parameter : parameters)
    {
        // Every parameter, the bypass included, must be automatable and carry no unit label.
        EXPECT_TRUE (parameter->isAutomatable()) << parameter->getName (128);
        EXPECT_EQ (parameter->getLabel(), "") << parameter->getName (128);
    }

    // Defaults as a host reads them before touching anything.
    const std::pair<const char*, float> defaults[] {
        { "Time Free", 200.0f }, { "Time BPM", 13.0f }, { "Sync", 1.0f }, { "Filter", 20000.0f }, { "Mix", 100.0f },
    };

    for (const auto& [name, plainValue] : defaults)
    {
        const auto& parameter = hosted.parameter (name);
        // normalised uses the test's own ranges, so a range change in the plug-in shows up here.
        // For example, Time BPM 13 on 0 to 19 gives 13 / 19, about 0.684, and Filter 20000 is the
        // top of its range, 1.0.
        EXPECT_NEAR (parameter.getValue(), normalised (name, plainValue), 1.0e-6f) << name;
        EXPECT_NEAR (parameter.getDefaultValue(), normalised (name, plainValue), 1.0e-6f) << name;
    }
}

TEST (HostedBundle, TakesMonoAndStereoLayoutsOnlyWithInputMatchingOutput)
{
    HostedPlugin hosted;
    hosted.instance->releaseResources();   // a host asks about layouts while inactive

    using Set = juce::AudioChannelSet;

    struct Case
    {
        const char* label;
        Set input, output;
        bool accepted;
    };

    const Case cases[] {
        { "mono to mono",              Set::mono(),                    Set::mono(),                    true },
        { "stereo to stereo",          Set::stereo(),                  Set::stereo(),                  true },
        { "mono to stereo",            Set::mono(),                    Set::stereo(),                  false },
        { "stereo to mono",            Set::stereo(),                  Set::mono(),                    false },
        { "LCR to LCR",                Set::createLCR(),               Set::createLCR(),               false },
        { "quadraphonic",              Set::quadraphonic(),            Set::quadraphonic(),            false },
        { "5.1 to 5.1",                Set::create5point1(),           Set::create5point1(),           false },
        { "stereo to 5.1",             Set::stereo(),                  Set::create5point1(),           false },
    };

    for (const auto& c : cases)
    {
        // A single input bus and a single output bus, matching the shape layoutFor builds.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);

        EXPECT_EQ (hosted.instance->checkBusesLayoutSupported (layout), c.accepted) << c.label;
    }

    // A refused proposal leaves the instance in the layout it had.
    EXPECT_EQ (hosted.instance->getBusesLayout(), HostedPlugin::layoutFor (2));

    // Mono first and then stereo, so the instance ends in the constructor's layout.
    for (const auto channels : { 1, 2 })
    {
        EXPECT_TRUE (hosted.instance->setBusesLayout (HostedPlugin::layoutFor (channels))) << channels;
        EXPECT_EQ (hosted.instance->getMainBusNumInputChannels(), channels);
        EXPECT_EQ (hosted.instance->getMainBusNumOutputChannels(), channels);
    }
}
