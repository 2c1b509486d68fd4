/*
 * Checks the editor window that OpenEditor opens on a processor. It covers the fixed 800 x 400
 * size, each control's place, which time knob shows for the sync state, the single editor a
 * processor hands out while it is open, and the slider colours left on the shared default
 * look-and-feel. Each test makes its own OpenEditor. expectControlsAtTheirPlaces compares the
 * controls gathered by controls() with one table of absolute bounds, so the same table serves the
 * first open and every later resize.
 */
#include "support/EditorTestHelpers.h"

#include "editor/PluginEditor.h"

using namespace ferrowen::test;

namespace
{
    struct ExpectedBounds
    {
        const char* control;
        juce::Rectangle<int> bounds;
    };

    void expectControlsAtTheirPlaces (const EditorControls& c)
    {
        // timeFree and timeBpm share one rectangle because only one of them is visible at a time,
        // as ShowsExactlyTheTimeKnobThatMatchesSync checks.
        const ExpectedBounds expected[] {
            { "timeFree", { 460, 126, 170, 170 } },
            { "timeBpm", { 460, 126, 170, 170 } },
            { "filter", { 373, 221, 80, 80 } },
            { "mix", { 637, 221, 80, 80 } },
            { "sync", { 495, 342, 35, 35 } },
        };
        // Must list the controls in the same order as expected, since the two arrays are paired by
        // index.
        const juce::Component* actual[] { &c.timeFree, &c.timeBpm, &c.filter, &c.mix, &c.sync };

        for (size_t i = 0; i < std::size (expected); ++i)
            EXPECT_EQ (actual[i]->getBounds(), expected[i].bounds) << expected[i].control;
    }
}

TEST (EditorWindow, OpensAtItsFixedSizeWithEveryControlInPlace)
{
    OpenEditor open;

    EXPECT_EQ (open.editor->getWidth(), 800);
    EXPECT_EQ (open.editor->getHeight(), 400);
    EXPECT_FALSE (open.editor->isResizable());
    // The toggle's images are 1080 x 512; the layout, not the image, sizes it.
    expectControlsAtTheirPlaces (open.controls());
}

TEST (EditorWindow, ControlsKeepTheirPlacesWhenTheWindowIsGivenAnotherSize)
{
    OpenEditor open;

    // Wider, smaller and then back to the default size; the same fixed table must hold after each
    // setSize, so a resize must not move any control.
    for (auto size : { juce::Point<int> (1000, 300), juce::Point<int> (400, 200), juce::Point<int> (800, 400) })
    {
        open.editor->setSize (size.x, size.y);
        SCOPED_TRACE (size.toString());
        expectControlsAtTheirPlaces (open.controls());
    }
}

TEST (EditorWindow, ShowsExactlyTheTimeKnobThatMatchesSync)
{
    for (const bool syncOn : { true, false })
    {
        SCOPED_TRACE (syncOn ? "sync on" : "sync off");
        // The sync state is given when the editor opens, so each visibility is checked on a
        // freshly opened editor rather than after a toggle.
        OpenEditor open (syncOn);
        const auto c = open.controls();

        EXPECT_EQ (c.timeBpm.isVisible(), syncOn);
        EXPECT_EQ (c.timeFree.isVisible(), ! syncOn);
        EXPECT_EQ (c.sync.getToggleState(), syncOn);
        EXPECT_TRUE (c.filter.isVisible() && c.mix.isVisible() && c.sync.isVisible());
    }
}

TEST (EditorWindow, TheHostGetsOurEditorAndTheSameOneWhileItIsOpen)
{
    OpenEditor open;

    EXPECT_NE (dynamic_cast<MGFerrowenReverseEffectAudioProcessorEditor*> (open.editor.get()), nullptr);
    // A second call while the editor exists must return the same pointer instead of making another
    // editor.
    EXPECT_EQ (open.processor.createEditorIfNeeded(), open.editor.get());
    EXPECT_TRUE (open.processor.hasEditor());
}

TEST (EditorWindow, KnobColoursOnTheSharedLookAndFeelOutliveTheEditor)
{
    auto& shared = juce::LookAndFeel::getDefaultLookAndFeel();
    const juce::Slider::ColourIds ids[] { juce::Slider::thumbColourId,
                                          juce::Slider::rotarySliderOutlineColourId,
                                          juce::Slider::rotarySliderFillColourId };
    const juce::Colour wanted[] { juce::Colours::white, juce::Colours::transparentWhite, juce::Colours::transparentWhite };

    auto expectKnobColours = [&] (const char* when) {
        juce::Slider unrelatedKnob;   // any knob of the module that has no colours of its own
        for (size_t i = 0; i < std::size (ids); ++i)
        {
            EXPECT_EQ (shared.findColour (ids[i]), wanted[i]) << when << ", colour " << i;
            EXPECT_EQ (unrelatedKnob.findColour (ids[i]), wanted[i]) << when << ", colour " << i;
        }
    };

    // The shared colours are painted red first, so the checks can only pass if opening the editor
    // writes the wanted colours; the check after the block shows they stay once both editors are
    // deleted.
    for (auto id : ids)
        shared.setColour (id, juce::Colours::red);

    {
        OpenEditor first;
        expectKnobColours ("with the editor open");
        EXPECT_FALSE (first.controls().mix.isColourSpecified (juce::Slider::thumbColourId))
            << "the knobs take their colours from the look-and-feel";

        // A second editor open at the same time must neither reset nor change the shared colours.
        OpenEditor second;
        expectKnobColours ("with a second editor open");
    }

    expectKnobColours ("after the editors are deleted");
}
