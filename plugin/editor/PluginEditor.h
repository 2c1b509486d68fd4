#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class MGFerrowenReverseEffectAudioProcessor;

// The plug-in's window: a fixed 800 x 400 skin with four rotary knobs and the
// sync toggle. It reaches the parameters only through the value-tree state.
class MGFerrowenReverseEffectAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    MGFerrowenReverseEffectAudioProcessorEditor (MGFerrowenReverseEffectAudioProcessor& processorToEdit,
                                                 juce::AudioProcessorValueTreeState& parameterState);
    ~MGFerrowenReverseEffectAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void initializeControls();

    // Shows the note-division time knob while "sync" is on, the milliseconds
    // one otherwise. Reads the parameter, never the button, so running it
    // again with an unchanged value changes nothing.
    void updateTimeKnobVisibility();

    // Each attachment follows the control it binds, so it is destroyed first.
    juce::Slider timeFreeSlider;
    juce::Slider timeBpmSlider;
    juce::Slider filterSlider;
    juce::Slider mixSlider;

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> timeFreeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> timeBpmAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> filterAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> mixAttachment;

    juce::ImageButton syncButton { juce::String() };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> syncAttachment;

    // Both outlive the editor: the host deletes the editor before the processor.
    juce::AudioProcessorValueTreeState& valueTreeState;
    MGFerrowenReverseEffectAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MGFerrowenReverseEffectAudioProcessorEditor)
};
