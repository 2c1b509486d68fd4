/*
 * Checks the texts the hosted plug-in shows for parameter values and the values it reads back from
 * typed texts. Plain values are converted through the test's own ranges before reaching the
 * parameter, so both directions are compared in plain units. Cases include bounds, tempo
 * divisions, the filter's off position and texts the plug-in cannot parse.
 */
#include "HostedPlugin.h"

using namespace ferrowen::vst3test;

namespace
{
    // VST3 hosts ask for display texts with room for 128 characters.
    constexpr int hostTextLength = 128;

    juce::String hostText (const HostedPlugin& hosted, const juce::String& name, float plainValue)
    {
        // The plain value is normalised with the test's ranges first; the parameter then formats
        // that normalised value.
        return hosted.parameter (name).getText (normalised (name, plainValue), hostTextLength);
    }
}

TEST (HostedParameterTexts, ValuesReadAsThePluginWordsThem)
{
    HostedPlugin hosted;

    struct Case
    {
        const char* name;
        float plainValue;
        const char* text;
    };

    const Case cases[] {
        { "Time Free", 20.0f,    "20.00" },
        { "Time Free", 200.0f,   "200.00" },
        { "Time Free", 2000.0f,  "2000.00" },
        { "Time BPM",  0.0f,     "1/64 T" },
        { "Time BPM",  13.0f,    "1/4" },
        { "Time BPM",  14.0f,    "1/4 D" },
        { "Time BPM",  18.0f,    "1 BAR" },
        { "Time BPM",  19.0f,    "2 BARS" },
        { "Filter",    20000.0f, "OFF" },
        { "Filter",    1000.0f,  "1.00 kHz" },
        { "Filter",    440.0f,   "440.00 Hz" },
        { "Filter",    20.0f,    "20.00 Hz" },
        { "Mix",       0.0f,     "0" },
        { "Mix",       50.0f,    "50.00" },
        { "Mix",       100.0f,   "100.00" },
    };

    // The trailing message names the parameter and plain value, so a failing case can be found in
    // the table.
    for (const auto& c : cases)
        EXPECT_EQ (hostText (hosted, c.name, c.plainValue), c.text) << c.name << " " << c.plainValue;
}

TEST (HostedParameterTexts, TypedTextsReadBackAsThePluginReadsThem)
{
    HostedPlugin hosted;

    struct Case
    {
        const char* name;
        const char* text;
        float plainValue;
    };

    // Typed texts go through the plug-in's conversion and then JUCE's range limiting.
    const Case cases[] {
        { "Time Free", "150 ms",  150.0f },
        { "Time Free", "abc",     20.0f },
        { "Time BPM",  "1/4 D",   14.0f },
        { "Time BPM",  "2 BARS",  19.0f },
        { "Time BPM",  "2 bars",  0.0f },
        { "Filter",    "OFF",     20000.0f },
        { "Filter",    "1.5 kHz", 1500.0f },
        { "Filter",    "440Hz",   44.0f },
        { "Filter",    "30 kHz",  20000.0f },
        { "Mix",       "0",       0.0f },
        { "Mix",       "50 %",    50.0f },
    };

    // Unparsed or out-of-range text lands on a range bound, as "abc" giving 20 and "30 kHz" giving
    // 20000 show.
    for (const auto& c : cases)
        EXPECT_NEAR (hosted.parameter (c.name).getValueForText (c.text), normalised (c.name, c.plainValue), 1.0e-6f)
            << c.name << " \"" << c.text << "\"";
}

TEST (HostedParameterTexts, SyncShowsOnAndOff)
{
    HostedPlugin hosted;
    auto& sync = hosted.parameter ("Sync");

    EXPECT_EQ (sync.getText (1.0f, hostTextLength), "On");
    EXPECT_EQ (sync.getText (0.0f, hostTextLength), "Off");
    // A normalised 0.5 already reads as On.
    EXPECT_EQ (sync.getText (0.5f, hostTextLength), "On");
    // Reads On because the default Sync value is 1.
    EXPECT_EQ (sync.getCurrentValueAsText(), "On");

    EXPECT_EQ (sync.getValueForText ("Off"), 0.0f);
    EXPECT_EQ (sync.getValueForText ("On"), 1.0f);
}
