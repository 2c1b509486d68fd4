#pragma once

#include "TestHelpers.h"

#include "processor/ParameterIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
    // JUCE's own message-loop step (juce_events); tests call it to deliver the
    // asynchronous updates that parameter changes from other threads post.
    // JUCE 7.0.5 offers no public call that runs the loop until the queue is
    // empty and returns: runDispatchLoopUntil exists only with
    // JUCE_MODAL_LOOPS_PERMITTED, which the plug-in's shared code (linked by
    // these tests) leaves off, as a plug-in should; and runDispatchLoop returns
    // only after stopDispatchLoop, from which on every message posted is dropped.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace ferrowen::test
{
    // Delivers every message waiting on the message thread's queue.
    inline void deliverPendingMessages()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }

    // The editor's five controls, in the order in which it adds them as children.
    struct EditorControls
    {
        juce::Slider& timeFree;
        juce::Slider& timeBpm;
        juce::ImageButton& sync;
        juce::Slider& filter;
        juce::Slider& mix;

        static EditorControls of (juce::Component& editor)
        {
            auto child = [&editor] (int index) { return editor.getChildComponent (index); };

            auto* timeFree = dynamic_cast<juce::Slider*> (child (0));
            auto* timeBpm = dynamic_cast<juce::Slider*> (child (1));
            auto* sync = dynamic_cast<juce::ImageButton*> (child (2));
            auto* filter = dynamic_cast<juce::Slider*> (child (3));
            auto* mix = dynamic_cast<juce::Slider*> (child (4));

            if (editor.getNumChildComponents() != 5 || ! timeFree || ! timeBpm || ! sync || ! filter || ! mix)
                throw std::runtime_error ("the editor's children are not the four knobs and the toggle in their order");

            return { *timeFree, *timeBpm, *sync, *filter, *mix };
        }
    };

    // A processor with its editor open as a window, the way a host shows it.
    // Needs an X display (the editor tests run under their own Xvfb).
    struct OpenEditor
    {
        explicit OpenEditor (bool syncOn = true)
        {
            setParameter (processor, syncId, syncOn ? 1.0f : 0.0f);
            editor.reset (processor.createEditorIfNeeded());
            editor->setVisible (true);
            editor->addToDesktop (0);
            // A desktop's window manager gives the window the keyboard when the
            // user brings it forward; the bare test display has none.
            editor->getPeer()->grabFocus();
        }

        EditorControls controls() const { return EditorControls::of (*editor); }

        juce::RangedAudioParameter& parameter (const juce::String& id) const { return *processor.parameters.getParameter (id); }

        juce::Slider* visibleTimeKnob() const
        {
            auto c = controls();
            return c.timeFree.isVisible() ? &c.timeFree : (c.timeBpm.isVisible() ? &c.timeBpm : nullptr);
        }

        MGFerrowenReverseEffectAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    // Mouse input sent through the window, so it takes the same path as a
    // user's: hit testing, enter and exit, clicks and double clicks.
    class Mouse
    {
    public:
        explicit Mouse (juce::Component& window) : peer (*window.getPeer()), window (window) {}

        void moveTo (juce::Point<float> inWindow) { send (inWindow, {}); }
        void press (juce::Point<float> inWindow) { send (inWindow, juce::ModifierKeys::leftButtonModifier); }
        void dragTo (juce::Point<float> inWindow) { send (inWindow, juce::ModifierKeys::leftButtonModifier); }
        void release (juce::Point<float> inWindow) { send (inWindow, {}); }

        // A click of its own, well apart from any earlier one.
        void click (juce::Point<float> inWindow)
        {
            time += 1000;
            moveTo (inWindow);
            press (inWindow);
            release (inWindow);
        }

        // A press, one move with the button held, and the release there.
        void drag (juce::Point<float> from, juce::Point<float> to)
        {
            time += 1000;
            moveTo (from);
            press (from);
            dragTo (to);
            release (to);
        }

        void doubleClick (juce::Point<float> inWindow)
        {
            click (inWindow);
            press (inWindow);
            release (inWindow);
        }

        // Far from every control.
        void moveAway() { moveTo ({ 5.0f, 395.0f }); }

    private:
        void send (juce::Point<float> inWindow, juce::ModifierKeys buttons)
        {
            // Events a few milliseconds apart, as a quick hand makes them.
            time += 20;
            const auto inPeer = peer.globalToLocal (window.localPointToGlobal (inWindow));
            peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, buttons,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        }

        juce::ComponentPeer& peer;
        juce::Component& window;
        juce::int64 time = juce::Time::currentTimeMillis();
    };

    // Counts the edit gestures that a host would see for one parameter.
    class GestureCounter : public juce::AudioProcessorListener
    {
    public:
        GestureCounter (juce::AudioProcessor& p, int index) : processor (p), parameterIndex (index) { processor.addListener (this); }
        ~GestureCounter() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changes += index == parameterIndex ? 1 : 0; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begins += index == parameterIndex ? 1 : 0; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ends += index == parameterIndex ? 1 : 0; }

        int begins = 0, ends = 0, changes = 0;

    private:
        juce::AudioProcessor& processor;
        const int parameterIndex;
    };
}
