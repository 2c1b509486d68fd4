#pragma once

#include <juce_graphics/juce_graphics.h>

// The skin's typefaces, read from the font files that Debian's fonts-lato and
// fonts-ebgaramond packages install, and the fitting of a text to its box.
namespace artwork
{
    struct Typefaces
    {
        juce::Typeface::Ptr thinSans;      // the product word of the title
        juce::Typeface::Ptr lightSans;     // knob labels
        juce::Typeface::Ptr regularSans;   // second title line
        juce::Typeface::Ptr serif;         // the maker's name

        // Throws std::runtime_error naming the missing file and its package.
        static Typefaces load();
    };

    // The outline of a single line of text; tracking is extra space after each
    // letter, as a fraction of the font height.
    juce::Path textOutline (juce::Typeface::Ptr typeface, const juce::String& text, float tracking);

    // The tracking that makes the text's ink `inkWidth` wide when it is `inkHeight` high.
    float trackingForInkSize (juce::Typeface::Ptr typeface, const juce::String& text, float inkWidth, float inkHeight);

    // The letters scaled so that their ink is exactly box.getHeight() high, with
    // the tracking chosen so that it is also exactly box.getWidth() wide.
    juce::Path textFittedToBox (juce::Typeface::Ptr typeface, const juce::String& text, juce::Rectangle<float> box);

    // The letters with their ink `inkHeight` high, given tracking, its top at
    // `top` and horizontally centred on (or starting at) x.
    enum class Anchor { centre, left };
    juce::Path textAt (juce::Typeface::Ptr typeface, const juce::String& text, float tracking,
                       float inkHeight, float x, float top, Anchor anchor);
}
