/*
 * Draws one toggle image: a rounded pill, green when on and grey when off, with a white disc at
 * the on or off position. A soft shadow under the disc is clipped to the pill. Each call draws one
 * state, so the two images differ only in pill colour and disc position.
 */
#include "Toggle.h"

#include "SkinLayout.h"

namespace artwork
{
    juce::Image paintToggle (bool on)
    {
        using namespace layout;

        // The image starts cleared to transparent, so the corners outside the pill stay
        // see-through.
        juce::Image image (juce::Image::ARGB, toggleWidth, toggleHeight, true);
        juce::Graphics g (image);

        const auto height = (float) toggleHeight;
        juce::Path pill;
        // A corner radius of half the height makes both ends full semicircles.
        pill.addRoundedRectangle (pillLeft, 0.0f, pillRight - pillLeft, height, height * 0.5f);

        g.setColour (on ? pillOnColour : pillOffColour);
        g.fillPath (pill);

        juce::Path disc;
        disc.addEllipse (juce::Rectangle<float> (toggleDiscDiameter, toggleDiscDiameter)
                             .withCentre ({ on ? toggleDiscOnX : toggleDiscOffX, height * 0.5f }));

        {
            // A soft shadow lifts the disc off the pill without spilling outside it.
            juce::Graphics::ScopedSaveState saved (g);
            // The shadow is clipped to the pill and drawn before the disc, so it shows only as a
            // rim inside the pill.
            g.reduceClipRegion (pill);
            juce::DropShadow (juce::Colours::black.withAlpha (0.28f), 26, { 0, 8 }).drawForPath (g, disc);
        }

        g.setColour (juce::Colours::white);
        g.fillPath (disc);
        return image;
    }
}
