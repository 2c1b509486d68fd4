#include "PluginEditor.h"

#include "processor/PluginProcessor.h"

#include <BinaryData.h>

MGFerrowenReverseEffectAudioProcessorEditor::MGFerrowenReverseEffectAudioProcessorEditor (MGFerrowenReverseEffectAudioProcessor& processorToEdit,
                                                                                          juce::AudioProcessorValueTreeState& parameterState)
    : juce::AudioProcessorEditor (processorToEdit),
      valueTreeState (parameterState),
      audioProcessor (processorToEdit)
{
    initializeControls();

    // The editor has no parent and no look-and-feel of its own yet, so this is
    // JUCE's default look-and-feel, shared by every component of the module:
    // the knobs show only a white thumb over the disc painted in the skin.
    auto& lookAndFeel = getLookAndFeel();
    lookAndFeel.setColour (juce::Slider::thumbColourId, juce::Colours::white);
    lookAndFeel.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentWhite);
    lookAndFeel.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::transparentWhite);

    // Last: resized() gives every child, the toggle included, its final bounds.
    setSize (800, 400);
}

MGFerrowenReverseEffectAudioProcessorEditor::~MGFerrowenReverseEffectAudioProcessorEditor() = default;

void MGFerrowenReverseEffectAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Fetched at every paint: the image cache decodes the PNG once and keeps it
    // while it is in use, so the editor holds no image of its own.
    const auto skin = juce::ImageCache::getFromMemory (BinaryData::Ferrowen_Reverse_Effect_Skin_png,
                                                       BinaryData::Ferrowen_Reverse_Effect_Skin_pngSize);

    g.drawImage (skin, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void MGFerrowenReverseEffectAudioProcessorEditor::resized()
{
    // Fixed places that line up with the discs and labels painted in the skin.
    timeFreeSlider.setBounds (460, 126, 170, 170);
    timeBpmSlider.setBounds (460, 126, 170, 170);
    filterSlider.setBounds (373, 221, 80, 80);
    mixSlider.setBounds (637, 221, 80, 80);
    syncButton.setBounds (495, 342, 35, 35);
}
