#include "HostedPlugin.h"

using namespace ferrowen::vst3test;

namespace
{
    const char* const parameterNames[] { "Time Free", "Time BPM", "Sync", "Filter", "Mix" };
}

// A host saves a project with one instance and opens it in another: the new
// instance shows the same values and, fed the same audio, plays the same.
TEST (HostedState, SavedInOneInstanceRestoresIntoAnother)
{
    HostedPlugin saved, restored;

    saved.setPlain ("Sync", 0.0f);
    saved.setPlain ("Time Free", 37.0f);
    saved.setPlain ("Time BPM", 4.0f);
    saved.setPlain ("Filter", 1234.56f);
    saved.setPlain ("Mix", 62.5f);

    // One stopped block hands the values to the plug-in's processor and, the
    // transport being stopped, leaves its slice at the start.
    saved.transport.isPlaying = false;
    saved.processInBlocks (noiseBlock (2, 512, 1), 512);
    saved.transport.isPlaying = true;

    juce::MemoryBlock state;
    saved.instance->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    restored.instance->setStateInformation (state.getData(), (int) state.getSize());

    for (const auto* name : parameterNames)
        EXPECT_NEAR (restored.parameter (name).getValue(), saved.parameter (name).getValue(), 1.0e-6f) << name;

    EXPECT_NEAR (restored.parameter ("Filter").getValue(), normalised ("Filter", 1234.56f), 1.0e-6f);
    EXPECT_EQ (restored.parameter ("Sync").getValue(), 0.0f);

    const auto input = noiseBlock (2, 12 * 512, 2);
    const auto expected = saved.processInBlocks (input, 512);

    EXPECT_TRUE (buffersEqual (restored.processInBlocks (input, 512), expected));
    EXPECT_FALSE (buffersEqual (expected, input));
}

// Restoring a default instance's state into a changed one brings every value back.
TEST (HostedState, RestoringDefaultsUndoesEveryChange)
{
    HostedPlugin untouched, changed;

    juce::MemoryBlock defaults;
    untouched.instance->getStateInformation (defaults);

    changed.setPlain ("Sync", 0.0f);
    changed.setPlain ("Time Free", 1500.0f);
    changed.setPlain ("Time BPM", 19.0f);
    changed.setPlain ("Filter", 80.0f);
    changed.setPlain ("Mix", 1.0f);
    changed.processInBlocks (noiseBlock (2, 512, 1), 512);

    changed.instance->setStateInformation (defaults.getData(), (int) defaults.getSize());

    for (const auto* name : parameterNames)
        EXPECT_NEAR (changed.parameter (name).getValue(), untouched.parameter (name).getValue(), 1.0e-6f) << name;
}
