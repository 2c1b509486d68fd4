/*
 * Checks the skin artwork against the laid-out editor by rendering it and measuring pixels.
 * renderWindow snapshots the editor with its controls, and renderSkinOnly calls only the editor's
 * own paint into a blank image. boundsOfPixels then finds the box of pixels that pass a colour
 * test such as looksLikeDisc or isBright. The tests compare those boxes with the knobs' dial
 * areas, the text boxes and the toggle's bounds. The last test reads the embedded PNGs directly to
 * check their sizes and transparency.
 */
#include "support/EditorTestHelpers.h"

#include <BinaryData.h>

using namespace ferrowen::test;

namespace
{
    // Reference colour for the discs; looksLikeDisc accepts a colour within 40 of it on each of
    // red, green and blue, which leaves room for shading and resampling.
    const juce::Colour discColour { 0xff13b3ae };

    bool looksLikeDisc (juce::Colour c)
    {
        return std::abs (c.getRed() - discColour.getRed()) <= 40
            && std::abs (c.getGreen() - discColour.getGreen()) <= 40
            && std::abs (c.getBlue() - discColour.getBlue()) <= 40;
    }

    // Passes only when all three channels exceed 170; the label test uses it to pick out
    // lettering.
    bool isBright (juce::Colour c) { return c.getRed() > 170 && c.getGreen() > 170 && c.getBlue() > 170; }

    // The smallest rectangle holding every pixel of `area` that passes `test`.
    template <typename Test>
    juce::Rectangle<int> boundsOfPixels (const juce::Image& image, juce::Rectangle<int> area, Test test)
    {
        juce::Rectangle<int> found;
        bool any = false;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                if (! test (image.getPixelAt (x, y)))
                    continue;

                const juce::Rectangle<int> pixel (x, y, 1, 1);
                // The first matching pixel replaces found instead of joining it, so the empty
                // default rectangle at 0,0 never widens the result; if nothing matches, that empty
                // rectangle is returned.
                found = any ? found.getUnion (pixel) : pixel;
                any = true;
            }
        }

        return found;
    }

    // Trims the text box height off the top of the knob's bounds, so an 80 x 80 knob with a
    // 20-pixel box gives an 80 x 60 dial that starts 20 pixels lower.
    juce::Rectangle<int> dialOf (const juce::Slider& knob) { return knob.getBounds().withTrimmedTop (knob.getTextBoxHeight()); }

    // The editor as a user sees it, knobs and toggle included.
    juce::Image renderWindow (OpenEditor& open)
    {
        // Passing true includes the child components, and the scale of 1.0 keeps the image in
        // window pixels, so its coordinates match the controls' bounds.
        return open.editor->createComponentSnapshot (open.editor->getLocalBounds(), true, 1.0f);
    }

    // What the editor itself paints under its controls: the skin alone.
    juce::Image renderSkinOnly (OpenEditor& open)
    {
        // The image starts cleared, so any pixel that paint leaves untouched stays fully
        // transparent, and the coverage test counts those pixels.
        juce::Image image (juce::Image::ARGB, open.editor->getWidth(), open.editor->getHeight(), true);
        juce::Graphics g (image);
        open.editor->paint (g);
        return image;
    }

    juce::Rectangle<int> textBoxInWindow (juce::Component& window, juce::Slider& knob)
    {
        // Takes the knob's first Label child and converts its bounds from the knob's coordinates
        // to the window's. A knob without a label gives an empty rectangle, which the test rejects
        // with ASSERT_FALSE.
        for (auto* child : knob.getChildren())
            if (auto* box = dynamic_cast<juce::Label*> (child))
                return window.getLocalArea (&knob, box->getBounds());

        return {};
    }
}

TEST (SkinArtwork, EachDiscIsCentredOnItsKnobsDial)
{
    for (const bool syncOn : { true, false })
    {
        OpenEditor open (syncOn);
        const auto window = renderWindow (open);
        const auto c = open.controls();
        const struct { const char* name; const juce::Slider& knob; } knobs[] {
            { "time", syncOn ? c.timeBpm : c.timeFree }, { "filter", c.filter }, { "mix", c.mix },
        };

        for (const auto& entry : knobs)
        {
            SCOPED_TRACE (juce::String (entry.name) + (syncOn ? ", sync on" : ", sync off"));
            const auto dial = dialOf (entry.knob);
            // The search reaches 12 pixels past the dial, so a disc slightly larger than the dial
            // or off-centre is still found whole and its offset shows.
            const auto disc = boundsOfPixels (window, dial.expanded (12), looksLikeDisc);

            EXPECT_GE (disc.getWidth(), 50) << "a disc under the dial";
            // Width and height within one pixel of each other, so the disc is taken as round
            // rather than clipped or stretched.
            EXPECT_NEAR (disc.getWidth(), disc.getHeight(), 1) << "round";
            const auto centre = disc.toFloat().getCentre();
            EXPECT_LE (centre.getDistanceFrom (dial.toFloat().getCentre()), 1.5f)
                << "disc centre " << centre.toString() << ", dial centre " << dial.toFloat().getCentre().toString();
        }
    }
}

TEST (SkinArtwork, LabelsAreCentredUnderTheirDiscs)
{
    OpenEditor open;
    const auto skin = renderSkinOnly (open);
    const auto c = open.controls();

    for (const juce::Slider* knob : { &c.timeBpm, &c.filter, &c.mix })
    {
        const auto axis = dialOf (*knob).toFloat().getCentreX();
        // Looks in a 100 x 22 strip starting at y 303, centred on the dial's axis, for the bright
        // pixels of that knob's label in the skin.
        const auto label = boundsOfPixels (skin, { (int) axis - 50, 303, 100, 22 }, isBright);

        EXPECT_GE (label.getWidth(), 20) << "a label under the disc at " << axis;
        // The label's box must be centred on the dial's axis to within one pixel.
        EXPECT_LE (std::abs (label.toFloat().getCentreX() - axis), 1.0f) << "label " << label.toString();
    }
}

TEST (SkinArtwork, TextBoxesAndTheToggleSitOnBareBackground)
{
    OpenEditor open (false);
    const auto skin = renderSkinOnly (open);
    const auto c = open.controls();
    // Sync is off, so timeFree is the visible time knob and its text box is the one checked; the
    // toggle is checked over its whole bounds.
    const struct { const char* name; juce::Rectangle<int> area; } places[] {
        { "time text box", textBoxInWindow (*open.editor, c.timeFree) },
        { "filter text box", textBoxInWindow (*open.editor, c.filter) },
        { "mix text box", textBoxInWindow (*open.editor, c.mix) },
        { "sync toggle", c.sync.getBounds() },
    };

    for (const auto& place : places)
    {
        SCOPED_TRACE (place.name);
        ASSERT_FALSE (place.area.isEmpty());

        // Bare: no part of a disc, and no edge of a letter, mark or line, only
        // the picture's smooth shading.
        float steepestStep = 0.0f;
        int discPixels = 0;

        for (int y = place.area.getY(); y < place.area.getBottom(); ++y)
        {
            for (int x = place.area.getX(); x < place.area.getRight(); ++x)
            {
                const auto here = skin.getPixelAt (x, y);
                discPixels += looksLikeDisc (here) ? 1 : 0;

                // Each pixel is compared only with its right and lower neighbours inside the area.
                // The largest brightness step must stay under 0.06, so a smooth gradient passes
                // but the hard edge of a letter or line fails.
                for (auto next : { juce::Point<int> (x + 1, y), juce::Point<int> (x, y + 1) })
                    if (place.area.contains (next))
                        steepestStep = juce::jmax (steepestStep, std::abs (here.getPerceivedBrightness()
                                                                           - skin.getPixelAt (next.x, next.y).getPerceivedBrightness()));
            }
        }

        EXPECT_EQ (discPixels, 0);
        EXPECT_LT (steepestStep, 0.06f);
    }
}

TEST (SkinArtwork, TheSkinCoversTheWholeWindowAtAnySize)
{
    OpenEditor open;

    for (auto size : { juce::Point<int> (800, 400), juce::Point<int> (1000, 300) })
    {
        SCOPED_TRACE (size.toString());
        // 1000 x 300 has another aspect ratio than the skin, and paint must still cover every
        // pixel of it.
        open.editor->setSize (size.x, size.y);
        const auto skin = renderSkinOnly (open);

        // JUCE's resampler leaves the last column a shade short of opaque
        // (alpha 253); anything much less would let the host show through.
        int uncovered = 0;
        for (int y = 0; y < skin.getHeight(); ++y)
            for (int x = 0; x < skin.getWidth(); ++x)
                uncovered += skin.getPixelAt (x, y).getAlpha() < 250 ? 1 : 0;

        EXPECT_EQ (uncovered, 0);
    }
}

TEST (SkinArtwork, EmbeddedImagesHaveTheirShapesAndTransparency)
{
    // The skin's PNG is decoded from the embedded binary data, so the checks see the image as
    // shipped.
    const auto skin = juce::ImageCache::getFromMemory (BinaryData::Ferrowen_Reverse_Effect_Skin_png, BinaryData::Ferrowen_Reverse_Effect_Skin_pngSize);
    ASSERT_TRUE (skin.isValid());
    EXPECT_EQ (skin.getWidth(), 1600);
    EXPECT_EQ (skin.getHeight(), 800);

    int translucent = 0;
    for (int y = 0; y < skin.getHeight(); ++y)
        for (int x = 0; x < skin.getWidth(); ++x)
            translucent += skin.getPixelAt (x, y).getAlpha() != 255 ? 1 : 0;
    // Every pixel must be fully opaque, because nothing is meant to show through the background.
    EXPECT_EQ (translucent, 0) << "the skin is the window's whole background";

    for (const bool on : { false, true })
    {
        SCOPED_TRACE (on ? "on image" : "off image");
        const auto toggle = on ? juce::ImageCache::getFromMemory (BinaryData::Toggle_Button_On_png, BinaryData::Toggle_Button_On_pngSize)
                               : juce::ImageCache::getFromMemory (BinaryData::Toggle_Button_Off_png, BinaryData::Toggle_Button_Off_pngSize);
        ASSERT_TRUE (toggle.isValid());
        EXPECT_EQ (toggle.getWidth(), 1080);
        EXPECT_EQ (toggle.getHeight(), 512);

        // Transparent outside the pill, so the skin shows around it.
        for (auto corner : { juce::Point<int> (0, 0), juce::Point<int> (1079, 0), juce::Point<int> (0, 511), juce::Point<int> (1079, 511), juce::Point<int> (3, 256) })
            EXPECT_EQ (toggle.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();

        // The white disc sits at the end that matches the state; the pill shows at the other.
        const auto discX = on ? 813 : 267, pillX = on ? 267 : 813;
        // Samples the middle row, 256 of 512, near both ends; the white disc and the state's pill
        // colour swap ends between the off image and the on image.
        EXPECT_EQ (toggle.getPixelAt (discX, 256), juce::Colours::white);
        EXPECT_EQ (toggle.getPixelAt (pillX, 256), on ? juce::Colour (0xff00d54f) : juce::Colour (0xff808080));
    }
}
