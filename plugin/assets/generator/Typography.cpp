/*
 * Loads the skin's four typefaces from installed font files and turns one line of text into an
 * outline placed by its ink, not by font metrics. Every outline starts in textOutline at a fixed
 * reference height. trackingForInkSize measures two such outlines to solve for the spacing.
 * textFittedToBox and textAt then only scale and move that outline.
 */
#include "Typography.h"

#include <stdexcept>

namespace artwork
{
    namespace
    {
        juce::Typeface::Ptr loadFontFile (const char* path, const char* package)
        {
            juce::File file (path);
            juce::MemoryBlock data;

            if (! file.loadFileAsData (data))
                throw std::runtime_error (std::string ("missing font ") + path + " (install the Debian package " + package + ")");

            return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        }

        // Outlines are built at this height and always rescaled afterwards, so only ratios of it
        // reach the result.
        constexpr float referenceHeight = 100.0f;
    }

    Typefaces Typefaces::load()
    {
        return { loadFontFile ("/usr/share/fonts/truetype/lato/Lato-Thin.ttf", "fonts-lato"),
                 loadFontFile ("/usr/share/fonts/truetype/lato/Lato-Light.ttf", "fonts-lato"),
                 loadFontFile ("/usr/share/fonts/truetype/lato/Lato-Regular.ttf", "fonts-lato"),
                 loadFontFile ("/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf", "fonts-ebgaramond") };
    }

    juce::Path textOutline (juce::Typeface::Ptr typeface, const juce::String& text, float tracking)
    {
        juce::Font font (typeface);
        font.setHeight (referenceHeight);
        font.setExtraKerningFactor (tracking);

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);

        juce::Path outline;
        glyphs.createPath (outline);
        return outline;
    }

    float trackingForInkSize (juce::Typeface::Ptr typeface, const juce::String& text, float inkWidth, float inkHeight)
    {
        // The ink's width grows linearly with the tracking: solve for the wanted shape.
        const auto plain = textOutline (typeface, text, 0.0f).getBounds();
        // Two samples are enough because the width is linear in tracking.
        const auto spaced = textOutline (typeface, text, 0.1f).getBounds();
        const auto wantedWidth = inkWidth / inkHeight * plain.getHeight();
        // Interpolates to the wanted width, e.g. plain 300 wide and 70 high, spaced 360, box 400 x
        // 70: wantedWidth 400, tracking 0.1 x 100 / 60 ≈ 0.167.
        return 0.1f * (wantedWidth - plain.getWidth()) / (spaced.getWidth() - plain.getWidth());
    }

    juce::Path textFittedToBox (juce::Typeface::Ptr typeface, const juce::String& text, juce::Rectangle<float> box)
    {
        auto outline = textOutline (typeface, text, trackingForInkSize (typeface, text, box.getWidth(), box.getHeight()));
        // Not preserving proportions is harmless here: the tracking already gave the ink the box's
        // shape, so the stretch only absorbs rounding.
        outline.applyTransform (outline.getTransformToScaleToFit (box, false));
        return outline;
    }

    juce::Path textAt (juce::Typeface::Ptr typeface, const juce::String& text, float tracking,
                       float inkHeight, float x, float top, Anchor anchor)
    {
        auto outline = textOutline (typeface, text, tracking);
        const auto ink = outline.getBounds();
        const auto scale = inkHeight / ink.getHeight();
        // Centred example: ink 500 wide, scale 0.2, x 400 gives a scaled width of 100 and a left
        // edge at 350.
        const auto left = anchor == Anchor::centre ? x - ink.getWidth() * scale * 0.5f : x;

        // Moves the ink's top-left corner to the origin before scaling, so glyph bearings and the
        // baseline do not offset the placed text.
        outline.applyTransform (juce::AffineTransform::translation (-ink.getX(), -ink.getY())
                                    .scaled (scale)
                                    .translated (left, top));
        return outline;
    }
}
