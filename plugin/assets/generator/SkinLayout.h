#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the skin's elements go, in skin pixels. The editor draws the skin at
// half size, so every place here is twice the editor's window coordinate: the
// discs sit under the knobs' dials, the bare areas under their text boxes and
// under the sync toggle.
namespace artwork::layout
{
    constexpr int skinWidth = 1600;
    constexpr int skinHeight = 800;

    struct Disc
    {
        juce::Point<float> centre;
        float diameter;
    };

    // Each centred on its knob's dial (the slider's bounds less the 20-pixel
    // text box along the top). The time disc is 150 window pixels wide, so its
    // top edge meets the bare area under the time text box without entering it.
    constexpr Disc timeDisc   { { 1090.0f, 442.0f }, 300.0f };
    constexpr Disc filterDisc { { 826.0f, 542.0f }, 116.0f };
    constexpr Disc mixDisc    { { 1354.0f, 542.0f }, 116.0f };

    const juce::Colour discColour { 0xff13b3ae };

    // Nothing but the picture may show here.
    const juce::Rectangle<int> bareAreas[] {
        { 1010, 252, 160, 40 },   // time knobs' text box
        { 746, 442, 160, 40 },    // filter text box
        { 1274, 442, 160, 40 },   // mix text box
        { 990, 684, 70, 70 },     // sync toggle
    };

    // Texts: the box that the letters' ink fills, top left inclusive, bottom right exclusive.
    const juce::Rectangle<float> makerName    { 34.0f, 36.0f, 287.0f, 28.0f };
    // The title's two lines are centred on the time knob's axis.
    const juce::Rectangle<float> titleLine1   { 770.5f, 59.0f, 639.0f, 79.0f };
    const juce::Rectangle<float> titleLine2   { 882.0f, 170.0f, 416.0f, 38.0f };

    // Labels: 13 window pixels high, centred under their discs; "SYNC" starts
    // just right of the toggle's image.
    constexpr float labelTop = 614.0f;
    constexpr float labelHeight = 26.0f;
    constexpr float filterLabelWidth = 108.0f;
    constexpr float syncLabelLeft = 1073.0f;
    constexpr float syncLabelTop = 703.0f;

    // The picture's subject stays left of this; the controls sit on a quiet
    // panel to the right of it.
    constexpr float subjectRight = 720.0f;
    const juce::Rectangle<float> controlPanel { 732.0f, 24.0f, 844.0f, 752.0f };

    // The toggle images.
    constexpr int toggleWidth = 1080;
    constexpr int toggleHeight = 512;
    constexpr float pillLeft = 7.0f;
    constexpr float pillRight = 1072.0f;
    constexpr float toggleDiscDiameter = 432.0f;
    constexpr float toggleDiscOffX = 267.0f;
    constexpr float toggleDiscOnX = 813.0f;
    const juce::Colour pillOffColour { 0xff808080 };
    const juce::Colour pillOnColour { 0xff00d54f };
}
