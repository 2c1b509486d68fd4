/*
 * Paints the 1600 x 800 skin in layers over the landscape. The float picture becomes the base
 * image; the frosted control panel, the three knob discs and the texts are then drawn on top in
 * that order, so each layer covers the ones before it. The panel reuses the float picture, blurred
 * and darkened, and clipped to a rounded rectangle. All positions come from SkinLayout.h, and a
 * final pass forces every pixel opaque.
 */
#include "Skin.h"

#include "Landscape.h"
#include "SkinLayout.h"

#include <cmath>

namespace artwork
{
    namespace
    {
        using namespace layout;

        // The panel is frosted glass: the picture behind it blurred and dimmed,
        // so white text and thumbs read clearly and nothing sharp shows under
        // the text boxes.
        void paintControlPanel (juce::Graphics& g, const Raster& picture)
        {
            // Blurring the whole picture, not just the panel's area, keeps the blur's edge
            // clamping away from the panel, so colours near its border blend with the real
            // neighbouring picture.
            auto frosted = picture.blurred (48);
            for (int y = 0; y < frosted.height; ++y)
            {
                for (int x = 0; x < frosted.width; ++x)
                {
                    // Each pixel is mixed halfway toward near-black and then scaled by lift, which
                    // runs from 1 at the top row to 0.75 at the bottom, so the panel darkens
                    // downward.
                    const auto lift = 1.0f - 0.25f * smoothstep (0.0f, (float) frosted.height, (float) y);
                    frosted.at (x, y) = mix (frosted.at (x, y), Rgb::fromHex (0x070a16), 0.5f) * lift;
                }
            }

            juce::Path panel;
            panel.addRoundedRectangle (controlPanel, 26.0f);

            // The shadow is drawn before the frosted fill, so the fill covers the shadow under the
            // panel and only the 12-pixel downward spill shows.
            juce::DropShadow (juce::Colours::black.withAlpha (0.55f), 40, { 0, 12 }).drawForPath (g, panel);

            {
                // The clip lasts only for this block, so the edge stroke after it can reach
                // outside the panel.
                juce::Graphics::ScopedSaveState saved (g);
                g.reduceClipRegion (panel);
                // The frosted raster has the skin's full size, so drawing it at the origin lines
                // it up with the picture; the clip shows only the panel.
                g.drawImageAt (frosted.toImage (7), 0, 0);
            }

            // A hairline edge, brighter along the top where the light falls.
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.22f), 0.0f, controlPanel.getY(),
                                                     juce::Colours::white.withAlpha (0.05f), 0.0f, controlPanel.getBottom(), false));
            // The stroke is centred on the path, so half of the 2-pixel line falls outside the
            // panel.
            g.strokePath (panel, juce::PathStrokeType (2.0f));
        }

        void paintDisc (juce::Graphics& g, const Disc& disc)
        {
            juce::Path circle;
            circle.addEllipse (juce::Rectangle<float> (disc.diameter, disc.diameter).withCentre (disc.centre));

            // The shadow is offset 14 pixels downward and drawn before the disc, so only its spill
            // below and around the disc shows.
            juce::DropShadow (juce::Colours::black.withAlpha (0.6f), 18, { 0, 14 }).drawForPath (g, circle);
            g.setColour (discColour);
            g.fillPath (circle);

            // Small marks at the two ends of the knob's travel, 144 degrees either side of the top.
            const auto radius = disc.diameter * 0.5f + 16.0f;
            // Angles are measured clockwise from the top, so sin gives the horizontal offset and
            // -cos the vertical one. For the time disc the radius is 150 + 16 = 166, which puts
            // the marks about 98 pixels either side of the centre and 134 below it.
            const auto endAngle = juce::degreesToRadians (144.0f);
            g.setColour (juce::Colours::white.withAlpha (0.45f));
            for (auto side : { -1.0f, 1.0f })
            {
                const juce::Point<float> mark { disc.centre.x + side * radius * std::sin (endAngle),
                                                disc.centre.y - radius * std::cos (endAngle) };
                g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (mark));
            }
        }

        void paintTexts (juce::Graphics& g, const Typefaces& typefaces)
        {
            g.setColour (juce::Colours::white.withAlpha (0.92f));
            g.fillPath (textFittedToBox (typefaces.serif, "MARROWGATE", makerName));

            g.setColour (juce::Colours::white);
            g.fillPath (textFittedToBox (typefaces.thinSans, "FERROWEN", titleLine1));

            g.setColour (discColour.brighter (0.35f));
            g.fillPath (textFittedToBox (typefaces.regularSans, "REVERSE EFFECT", titleLine2));

            // One tracking for all labels, the one that gives "FILTER" its width.
            const auto labelTracking = trackingForInkSize (typefaces.lightSans, "FILTER", filterLabelWidth, labelHeight);
            g.setColour (juce::Colours::white.withAlpha (0.9f));
            g.fillPath (textAt (typefaces.lightSans, "FILTER", labelTracking, labelHeight, filterDisc.centre.x, labelTop, Anchor::centre));
            g.fillPath (textAt (typefaces.lightSans, "TIME", labelTracking, labelHeight, timeDisc.centre.x, labelTop, Anchor::centre));
            g.fillPath (textAt (typefaces.lightSans, "MIX", labelTracking, labelHeight, mixDisc.centre.x, labelTop, Anchor::centre));
            // "SYNC" is placed by its left edge, not centred, because it starts at a fixed point
            // beside the toggle.
            g.fillPath (textAt (typefaces.lightSans, "SYNC", labelTracking, labelHeight, syncLabelLeft, syncLabelTop, Anchor::left));
        }

        // Drawing with partial alpha over opaque pixels keeps them opaque, but
        // make sure: the skin is the window's whole background.
        void makeOpaque (juce::Image& image)
        {
            // Only the alpha is raised to 255; each pixel's colour channels are written back
            // unchanged.
            juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
            for (int y = 0; y < data.height; ++y)
                for (int x = 0; x < data.width; ++x)
                    data.setPixelColour (x, y, data.getPixelColour (x, y).withAlpha ((juce::uint8) 255));
        }
    }

    juce::Image paintSkin (const Typefaces& typefaces)
    {
        const auto picture = paintLandscape (skinWidth, skinHeight);
        // The float picture is kept after conversion because the control panel blurs it again,
        // instead of blurring the 8-bit image.
        auto skin = picture.toImage (3);

        {
            // The drawing context lives only in this block, so it is gone before makeOpaque reads
            // the pixels back.
            juce::Graphics g (skin);
            paintControlPanel (g, picture);
            paintDisc (g, timeDisc);
            paintDisc (g, filterDisc);
            paintDisc (g, mixDisc);
            paintTexts (g, typefaces);
        }

        makeOpaque (skin);
        return skin;
    }
}
