#include "PluginEditor.h"

#include "processor/ParameterIds.h"

#include <BinaryData.h>

namespace
{
    // A knob draws only its editable value above the dial and its thumb; the
    // disc and the label under it are painted in the skin.
    void configureKnob (juce::Slider& knob, const juce::String& suffix)
    {
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::TextBoxAbove, false, knob.getTextBoxWidth(), knob.getTextBoxHeight());
        knob.setTextValueSuffix (suffix);
        knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentWhite);
    }
}

void MGFerrowenReverseEffectAudioProcessorEditor::initializeControls()
{
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    auto onImage = juce::ImageCache::getFromMemory (BinaryData::Toggle_Button_On_png, BinaryData::Toggle_Button_On_pngSize);
    auto offImage = juce::ImageCache::getFromMemory (BinaryData::Toggle_Button_Off_png, BinaryData::Toggle_Button_Off_pngSize);

    configureKnob (timeFreeSlider, " ms");
    addAndMakeVisible (timeFreeSlider);
    timeFreeAttachment = std::make_unique<Attachment> (valueTreeState, timeFreeId, timeFreeSlider);

    configureKnob (timeBpmSlider, {});
    addAndMakeVisible (timeBpmSlider);
    timeBpmAttachment = std::make_unique<Attachment> (valueTreeState, timeBpmId, timeBpmSlider);

    updateTimeKnobVisibility();

    const auto noOverlay = juce::Colours::transparentBlack;
    // The down image also serves as the toggled-on image; an alpha threshold of
    // zero lets the whole 35 x 35 bounds take clicks, not just the drawn pill.
    syncButton.setImages (true, true, true,
                          offImage, 1.0f, noOverlay,
                          offImage, 1.0f, noOverlay,
                          onImage, 1.0f, noOverlay,
                          0.0f);
    syncButton.setState (juce::Button::buttonNormal);
    syncButton.setClickingTogglesState (true);
    syncButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (syncButton);
    syncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (valueTreeState, syncId, syncButton);
    // Installed after the attachment's first update, which the rule above has
    // already covered. A click writes "sync" before this runs, so it sees the new value.
    syncButton.onStateChange = [this] { updateTimeKnobVisibility(); };

    configureKnob (filterSlider, {});
    addAndMakeVisible (filterSlider);
    filterAttachment = std::make_unique<Attachment> (valueTreeState, filterId, filterSlider);

    configureKnob (mixSlider, " %");
    addAndMakeVisible (mixSlider);
    mixAttachment = std::make_unique<Attachment> (valueTreeState, mixId, mixSlider);
}

void MGFerrowenReverseEffectAudioProcessorEditor::updateTimeKnobVisibility()
{
    // Read from the parameter itself, which holds the new value before any
    // listener hears of it. The value-tree state's raw copy is updated by a
    // listener that JUCE calls after the button attachment's, so during a change
    // made on the message thread (a host edit, a state load) it still holds the
    // old value when the toggle's state-change handler runs.
    // Strictly above one half, so a NaN counts as off.
    const auto syncOn = valueTreeState.getParameter (syncId)->getValue() > 0.5f;

    if (syncOn)
    {
        timeFreeSlider.setVisible (false);
        timeBpmSlider.setVisible (true);
    }
    else
    {
        timeFreeSlider.setVisible (true);
        timeBpmSlider.setVisible (false);
    }
}
