/*
 * Drives an open editor as a user and a host would, and checks its controls against the
 * processor's parameters. The sync toggle must swap which time knob is visible and which image it
 * draws, whatever route changes sync. A click on the toggle must make one host gesture, and the
 * pointing hand must show over the toggle and nowhere else. Typed text, double clicks and vertical
 * drags must set parameters through the parameters' own conversions. Each case opens its own
 * OpenEditor, so no state carries over between cases.
 */
#include "support/EditorTestHelpers.h"

#include <BinaryData.h>

#include <functional>
#include <thread>

using namespace ferrowen::test;

namespace
{
    // Index of the sync parameter in the processor's parameter list, handed to GestureCounter so
    // it counts that parameter's gestures.
    constexpr int syncParameterIndex = 2;

    // A juce::Image compares equal only when it shares its pixel data, so the toggle's images are
    // matched against the copies ImageCache holds for the same embedded files.
    juce::Image toggleImage (bool on)
    {
        return on ? juce::ImageCache::getFromMemory (BinaryData::Toggle_Button_On_png, BinaryData::Toggle_Button_On_pngSize)
                  : juce::ImageCache::getFromMemory (BinaryData::Toggle_Button_Off_png, BinaryData::Toggle_Button_Off_pngSize);
    }

    // Judged from the toggle as drawn: the on image is green, the off image grey.
    bool toggleShowsOnImage (juce::ImageButton& toggle)
    {
        // A snapshot of the toggle as painted, at scale 1, so the check judges what is drawn
        // rather than the toggle's state.
        const auto drawn = toggle.createComponentSnapshot (toggle.getLocalBounds(), true, 1.0f);
        int green = 0, grey = 0;

        for (int y = 0; y < drawn.getHeight(); ++y)
        {
            for (int x = 0; x < drawn.getWidth(); ++x)
            {
                const auto c = drawn.getPixelAt (x, y);
                // Only fully opaque pixels count, so edges blended with the background match
                // neither colour. The green test takes a range of shades, while the grey test
                // needs exactly 128 in each channel.
                green += c.getAlpha() == 255 && c.getGreen() > 180 && c.getRed() < 60 ? 1 : 0;
                grey += c.getAlpha() == 255 && c.getRed() == 128 && c.getGreen() == 128 && c.getBlue() == 128 ? 1 : 0;
            }
        }

        // Exactly one of the two colours must appear; both or neither means the drawing cannot be
        // judged, so this throws rather than picking one.
        if ((green > 0) == (grey > 0))
            throw std::runtime_error ("the toggle shows neither image, or both");

        return green > 0;
    }

    // Sync on must show the timeBpm knob, hide the timeFree knob, set the toggle and draw the on
    // image; each of the four is checked on its own.
    void expectShowsSync (const OpenEditor& open, bool syncOn)
    {
        const auto c = open.controls();
        EXPECT_EQ (c.timeBpm.isVisible(), syncOn);
        EXPECT_EQ (c.timeFree.isVisible(), ! syncOn);
        EXPECT_EQ (c.sync.getToggleState(), syncOn);
        EXPECT_EQ (toggleShowsOnImage (c.sync), syncOn);
    }

    juce::Point<float> centreOfDial (const juce::Slider& knob)
    {
        // The dial is the knob's area below its 20-pixel text box.
        return knob.getBounds().withTrimmedTop (knob.getTextBoxHeight()).toFloat().getCentre();
    }

    // A state saved by another instance, as a host hands it over from a project.
    juce::MemoryBlock savedStateWithSync (bool syncOn)
    {
        // A separate instance, so the state reaches the open editor's processor only through
        // setStateInformation.
        MGFerrowenReverseEffectAudioProcessor other;
        setParameter (other, syncId, syncOn ? 1.0f : 0.0f);
        juce::MemoryBlock state;
        other.getStateInformation (state);
        return state;
    }

    // The ways a parameter changes from outside the editor while it is open.
    struct OutsideChange
    {
        const char* name;
        std::function<void (OpenEditor&, bool syncOn)> apply;
    };

    // Each entry sets sync to the given value by one route, and the test applies each entry to a
    // fresh editor.
    const OutsideChange outsideChanges[] {
        { "host edit on the message thread",
          [] (OpenEditor& open, bool syncOn) { setParameter (open.processor, syncId, syncOn ? 1.0f : 0.0f); } },
        { "automation from the audio thread",
          [] (OpenEditor& open, bool syncOn) {
              // The parameter is set on a thread other than the message thread, as automation
              // would be. Pending messages are then delivered so that anything the editor posted
              // in response is handled before the checks.
              std::thread audioThread ([&] { setParameter (open.processor, syncId, syncOn ? 1.0f : 0.0f); });
              audioThread.join();
              deliverPendingMessages();
          } },
        { "state load",
          [] (OpenEditor& open, bool syncOn) {
              const auto state = savedStateWithSync (syncOn);
              open.processor.setStateInformation (state.getData(), (int) state.getSize());
          } },
    };
}

TEST (EditorControls, OutsideChangesOfSyncSwapTheTimeKnobsAndTheToggle)
{
    for (const auto& change : outsideChanges)
    {
        SCOPED_TRACE (change.name);
        OpenEditor open (true);

        // The editor opens with sync on, so turning it off and then on again must move the display
        // both times.
        change.apply (open, false);
        expectShowsSync (open, false);

        change.apply (open, true);
        expectShowsSync (open, true);
    }
}

TEST (EditorControls, AClickAnywhereOnTheToggleFlipsSyncOnceAsOneGesture)
{
    // Corners and the strips above and below the drawn pill are transparent in
    // the image, yet belong to the toggle.
    const juce::Point<float> placesOnTheToggle[] { { 512.5f, 359.5f }, { 495.5f, 342.5f }, { 529.5f, 376.5f }, { 512.5f, 344.0f } };

    // Each place gets a fresh editor and a fresh GestureCounter, so the counts start from zero.
    for (auto place : placesOnTheToggle)
    {
        SCOPED_TRACE (place.toString());
        OpenEditor open (false);
        GestureCounter host (open.processor, syncParameterIndex);
        Mouse mouse (*open.editor);

        // One click must raise sync to 1 with exactly one gesture begin, one end and one value
        // change.
        mouse.click (place);
        EXPECT_EQ (parameterValue (open.processor, syncId), 1.0f);
        EXPECT_EQ (host.begins, 1);
        EXPECT_EQ (host.ends, 1);
        EXPECT_EQ (host.changes, 1);
        // Moving the mouse away ends hover and press, so the drawing judged next is the toggle's
        // resting image for its state.
        mouse.moveAway();
        expectShowsSync (open, true);

        mouse.click (place);
        mouse.moveAway();
        EXPECT_EQ (parameterValue (open.processor, syncId), 0.0f);
        expectShowsSync (open, false);
    }
}

TEST (EditorControls, TheToggleShowsTheOffImageUnlessOnOrHeldDown)
{
    OpenEditor open;
    auto& toggle = open.controls().sync;

    // Hovering shows the off image and only holding the button down shows the on image, while
    // clicking toggles the state itself.
    EXPECT_EQ (toggle.getNormalImage(), toggleImage (false));
    EXPECT_EQ (toggle.getOverImage(), toggleImage (false));
    EXPECT_EQ (toggle.getDownImage(), toggleImage (true));
    EXPECT_TRUE (toggle.getClickingTogglesState());
}

TEST (EditorControls, TheToggleShowsAPointingHandAllOverItAndOnlyThere)
{
    OpenEditor open (false);
    auto& editor = *open.editor;

    // The points on the toggle include its transparent corners. The others lie on two knobs and on
    // bare background, where no pointing hand may show.
    const struct { const char* place; juce::Point<int> point; bool hand; } places[] {
        { "toggle centre",             { 512, 359 }, true },
        { "toggle's top left corner",  { 495, 342 }, true },
        { "toggle's bottom right",     { 529, 376 }, true },
        { "mix knob",                  { 677, 271 }, false },
        { "time knob",                 { 545, 221 }, false },
        { "bare background",           { 5, 395 },   false },
    };

    for (const auto& p : places)
    {
        // The cursor JUCE shows is the one the component under the mouse asks for.
        auto* under = editor.getComponentAt (p.point);
        ASSERT_NE (under, nullptr) << p.place;
        const auto cursor = under->getLookAndFeel().getMouseCursorFor (*under);
        EXPECT_EQ (cursor == juce::MouseCursor::PointingHandCursor, p.hand) << p.place;
    }
}

TEST (EditorControls, HoveringAndHoldingTheToggleLeaveTheTimeKnobAlone)
{
    OpenEditor open (false);
    Mouse mouse (*open.editor);
    auto& toggle = open.controls().sync;
    const juce::Point<float> onToggle { 512.0f, 359.0f };

    // Hovering alone must change nothing on screen.
    mouse.moveTo (onToggle);
    EXPECT_TRUE (toggle.isOver());
    expectShowsSync (open, false);

    mouse.press (onToggle);
    EXPECT_TRUE (toggle.isDown());
    // Held down, the toggle draws the on image, yet sync stays off and the timeFree knob stays
    // shown.
    EXPECT_TRUE (toggleShowsOnImage (toggle)) << "held down, it shows the on image";
    EXPECT_EQ (open.visibleTimeKnob(), &open.controls().timeFree);
    EXPECT_EQ (parameterValue (open.processor, syncId), 0.0f);

    // Dragged off and released away from it: no click.
    mouse.dragTo ({ 300.0f, 200.0f });
    // Dragging off the toggle with the button held ends its down state, so the later release is no
    // click.
    EXPECT_FALSE (toggle.isDown());
    mouse.release ({ 300.0f, 200.0f });
    mouse.moveAway();
    expectShowsSync (open, false);
}

TEST (EditorControls, TheShownTimeKnobHasItsParametersCurrentValue)
{
    OpenEditor open (true);
    // Set while the timeFree knob is hidden, so the check shows that the knob has picked up a
    // value changed while it was hidden.
    setParameter (open.processor, timeFreeId, 750.0f);

    setParameter (open.processor, syncId, 0.0f);

    auto& knob = open.controls().timeFree;
    ASSERT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getValue(), 750.0);
    EXPECT_TRUE (knob.getTextFromValue (knob.getValue()).endsWith (" ms"));
}

namespace
{
    // One typing case: the text typed into a knob's box, the text the box is expected to hand to
    // the parameter's conversion, and the value set before typing.
    struct TypedText
    {
        const char* parameterId;
        const char* typed;
        const char* handedToConversion;   // what is left once the box has taken off leading blanks and its suffix
        float before;
    };

    // Values before typing differ from the typed ones, so a box that ignored the
    // text would fail.
    const TypedText typedTexts[] {
        { "timeFree", "150 ms", "150", 900.0f },
        { "timeFree", "  150", "150", 900.0f },
        { "timeFree", "1500", "1500", 900.0f },
        { "timeBpm", "1/4", "1/4", 0.0f },
        { "timeBpm", " 2 BARS", "2 BARS", 0.0f },
        { "filter", "440 Hz", "440 Hz", 20000.0f },
        { "filter", "1.5 kHz", "1.5 kHz", 20000.0f },
        { "filter", "OFF", "OFF", 440.0f },
        { "mix", "50 %", "50", 100.0f },
        { "mix", "25", "25", 100.0f },
    };

    // Any id other than the three named maps to the mix knob.
    juce::Slider& knobFor (const EditorControls& c, const juce::String& id)
    {
        return id == timeFreeId ? c.timeFree : id == timeBpmId ? c.timeBpm : id == filterId ? c.filter : c.mix;
    }

    // The first Label among the slider's children is taken as its text box; a slider without one
    // throws.
    juce::Label& textBoxOf (juce::Slider& knob)
    {
        for (auto* child : knob.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;

        throw std::runtime_error ("knob without a text box");
    }

    void typeInto (OpenEditor& open, juce::Slider& knob, const juce::String& text)
    {
        auto& box = textBoxOf (knob);
        // A single click on the box opens it for typing.
        Mouse (*open.editor).click (open.editor->getLocalPoint (&box, box.getLocalBounds().getCentre()).toFloat());
        // The box's text editor exists only while the box is open for typing, so a null one means
        // the click did not open it.
        auto* field = box.getCurrentTextEditor();
        ASSERT_NE (field, nullptr) << "clicking the text box lets the user type";

        auto& window = *open.editor->getPeer();
        // Each character reaches the window as a key press with no key code, as typed text
        // arrives; the return key then commits the text.
        for (auto character : text)
            window.handleKeyPress (juce::KeyPress (0, {}, character));
        window.handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        deliverPendingMessages();   // the text field reports return through the message queue

        EXPECT_EQ (box.getCurrentTextEditor(), nullptr) << "return closes the box";
    }
}

TEST (EditorControls, TypedTextSetsTheParameterThroughItsConversion)
{
    for (const auto& entry : typedTexts)
    {
        SCOPED_TRACE (juce::String (entry.parameterId) + " <- \"" + entry.typed + "\"");
        // Sync is off only for the timeFree cases, so the knob under test is always the one shown.
        OpenEditor open (juce::String (entry.parameterId) != timeFreeId);
        auto& parameter = open.parameter (entry.parameterId);
        setParameter (open.processor, entry.parameterId, entry.before);

        // The expected value is the parameter's own conversion of the text the box should pass on,
        // so the case checks how the box strips blanks and suffixes, not the parsing itself. For "
        // 2 BARS" it is the conversion of "2 BARS".
        const auto expected = parameter.convertFrom0to1 (parameter.getValueForText (entry.handedToConversion));
        // Guards the table: a case whose expected value equals the value before would pass even if
        // typing did nothing.
        ASSERT_NE (expected, parameterValue (open.processor, entry.parameterId)) << "the case must change the value";

        auto& knob = knobFor (open.controls(), entry.parameterId);
        ASSERT_TRUE (knob.isVisible());
        typeInto (open, knob, entry.typed);

        // The tolerance scales with the parameter's range: for a range 1000 long it is 1.0e-5 ×
        // 1000 = 0.01.
        const auto tolerance = 1.0e-5f * parameter.getNormalisableRange().getRange().getLength();
        EXPECT_NEAR (parameterValue (open.processor, entry.parameterId), expected, tolerance);
    }
}

TEST (EditorControls, TextBoxesShowTheParameterTextWithTheUnit)
{
    OpenEditor open (false);
    const auto c = open.controls();
    // Only the timeFree and mix boxes add a unit; the other two show the parameter's text alone.
    const struct { juce::Slider& knob; const char* id; const char* suffix; } boxes[] {
        { c.timeFree, "timeFree", " ms" }, { c.timeBpm, "timeBpm", "" }, { c.filter, "filter", "" }, { c.mix, "mix", " %" },
    };

    for (const auto& box : boxes)
    {
        auto& parameter = open.parameter (box.id);
        EXPECT_EQ (textBoxOf (box.knob).getText(), parameter.getCurrentValueAsText() + box.suffix) << box.id;
        // The outline colour must not be fully opaque, so the box is not framed by a solid line.
        EXPECT_FALSE (textBoxOf (box.knob).findColour (juce::Label::outlineColourId).isOpaque()) << box.id;
    }
}

TEST (EditorControls, ADoubleClickReturnsAKnobToItsDefault)
{
    const struct { const char* id; bool syncOn; float away; } knobs[] {
        { "timeFree", false, 1234.0f }, { "timeBpm", true, 3.0f }, { "filter", true, 440.0f }, { "mix", true, 12.0f },
    };

    for (const auto& entry : knobs)
    {
        SCOPED_TRACE (entry.id);
        OpenEditor open (entry.syncOn);
        auto& parameter = open.parameter (entry.id);
        setParameter (open.processor, entry.id, entry.away);
        // Compared in normalised form, which guards against an away value that happens to equal
        // the default.
        ASSERT_NE (parameter.getValue(), parameter.getDefaultValue());

        // The double click lands on the dial's centre, below the text box, so the box does not
        // take the clicks.
        Mouse (*open.editor).doubleClick (centreOfDial (knobFor (open.controls(), entry.id)));

        EXPECT_FLOAT_EQ (parameter.getValue(), parameter.getDefaultValue());
    }
}

TEST (EditorControls, KnobsTurnByDraggingUpAndDownOnly)
{
    const struct { const char* id; bool syncOn; } knobs[] {
        { "timeFree", false }, { "timeBpm", true }, { "filter", true }, { "mix", true },
    };

    // From the middle of the range: up raises the value, down lowers it, and
    // sideways leaves it (a circular or horizontal drag style would turn it).
    const struct { const char* drag; juce::Point<float> by; int direction; } drags[] {
        { "up",               { 0.0f, -50.0f },  1 },
        { "down",             { 0.0f, 50.0f },  -1 },
        { "right",            { 50.0f, 0.0f },   0 },
        { "left",             { -50.0f, 0.0f },  0 },
    };

    for (const auto& knob : knobs)
    {
        OpenEditor open (knob.syncOn);
        auto& parameter = open.parameter (knob.id);
        const auto centre = centreOfDial (knobFor (open.controls(), knob.id));

        for (const auto& drag : drags)
        {
            SCOPED_TRACE (juce::String (knob.id) + " dragged " + drag.drag);
            // Each drag starts from the middle of the normalised range, so a drag in either
            // direction has room to move the value.
            parameter.setValueNotifyingHost (0.5f);
            const auto before = parameter.getValue();

            Mouse (*open.editor).drag (centre, centre + drag.by);

            const auto after = parameter.getValue();
            // The sign of the change, -1, 0 or 1, must equal the drag's direction, so sideways
            // drags must leave the value exactly as it was.
            EXPECT_EQ ((after > before) - (after < before), drag.direction) << before << " -> " << after;
        }
    }
}
