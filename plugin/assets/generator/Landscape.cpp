#include "Landscape.h"

#include "SkinLayout.h"

#include <cmath>

namespace artwork
{
    namespace
    {
        constexpr float horizon = 560.0f;

        float noise1 (float x, std::uint32_t seed, int octaves = 5)
        {
            return fractalNoise (x, 0.5f, octaves, seed) - 0.5f;
        }

        float peak (float x, float centre, float height, float halfWidth, float shape)
        {
            const auto t = 1.0f - std::abs (x - centre) / halfWidth;
            return t > 0.0f ? height * std::pow (t, shape) : 0.0f;
        }

        struct Peak
        {
            float x, height, halfWidth, shape, spineWander;
        };

        // The snow range, the picture's subject: its last slope reaches the
        // horizon where the controls' side of the skin begins.
        constexpr Peak peaks[] {
            { 300.0f, 345.0f, 330.0f, 1.3f, 80.0f },
            { 555.0f, 205.0f, layout::subjectRight - 555.0f, 1.15f, 50.0f },
            { 70.0f, 235.0f, 240.0f, 1.25f, 45.0f },
        };

        // Height above the horizon of the snow range.
        float rangeHeight (float x)
        {
            float massif = 0.0f;
            for (const auto& p : peaks)
                massif = juce::jmax (massif, peak (x, p.x, p.height, p.halfWidth, p.shape));

            // Ridged noise gives sharp secondary crests rather than soft bumps.
            const auto crests = 1.0f - std::abs (2.0f * fractalNoise (x / 110.0f, 0.5f, 4, 13) - 1.0f);
            const auto rugged = 30.0f * noise1 (x / 75.0f, 11) + 34.0f * (crests - 0.6f) + 10.0f * noise1 (x / 14.0f, 12, 3);
            return juce::jmax (0.0f, massif + rugged * juce::jmin (1.0f, massif / 80.0f));
        }

        // Wooded foothills in front of the range, fading into the shore by the panel.
        float hillHeight (float x)
        {
            const auto envelope = 1.0f - smoothstep (480.0f, layout::subjectRight, x);
            return envelope * (70.0f + 40.0f * noise1 (x / 160.0f, 21) + 18.0f * noise1 (x / 40.0f, 22));
        }

        // Pines along a ridge: the tallest tree silhouette over each column.
        float treeline (float x, float spacing, float minHeight, float maxHeight, std::uint32_t seed)
        {
            float tallest = 0.0f;
            const auto cell = (int) std::floor (x / spacing);

            for (int i = cell - 3; i <= cell + 3; ++i)
            {
                const auto treeX = ((float) i + hashToUnit (i, 0, seed)) * spacing;
                const auto treeHeight = juce::jmap (hashToUnit (i, 1, seed), minHeight, maxHeight);
                const auto halfWidth = treeHeight * 0.2f;
                const auto across = std::abs (x - treeX) / halfWidth;

                if (across < 1.0f)
                    tallest = juce::jmax (tallest, treeHeight * (1.0f - across));
            }

            return tallest;
        }

        float foregroundHeight (float x)
        {
            const auto envelope = 1.0f - smoothstep (180.0f, 430.0f, x);
            return envelope * (28.0f + 10.0f * noise1 (x / 90.0f, 31));
        }

        Rgb sky (float x, float y)
        {
            const auto t = juce::jlimit (0.0f, 1.0f, y / horizon);

            // From night above to a rose dusk at the horizon.
            Rgb colour;
            if (t < 0.45f)       colour = mix (Rgb::fromHex (0x060914), Rgb::fromHex (0x131a36), t / 0.45f);
            else if (t < 0.75f)  colour = mix (Rgb::fromHex (0x131a36), Rgb::fromHex (0x3d3560), (t - 0.45f) / 0.3f);
            else if (t < 0.92f)  colour = mix (Rgb::fromHex (0x3d3560), Rgb::fromHex (0x8e5a74), (t - 0.75f) / 0.17f);
            else                 colour = mix (Rgb::fromHex (0x8e5a74), Rgb::fromHex (0xd99478), (t - 0.92f) / 0.08f);

            // The afterglow is brightest behind the range and cools to the right.
            const auto glow = std::exp (-std::pow ((x - 420.0f) / 620.0f, 2.0f));
            colour = mix (colour, Rgb::fromHex (0x2b2d55), (1.0f - glow) * smoothstep (0.5f, 1.0f, t) * 0.55f);

            // Long thin clouds lit from below.
            const auto cloud = fractalNoise (x / 420.0f, y / 26.0f, 5, 41);
            const auto cloudBand = smoothstep (0.5f, 0.62f, t) * (1.0f - smoothstep (0.8f, 0.9f, t));
            const auto cloudAmount = smoothstep (0.56f, 0.72f, cloud) * cloudBand * 0.55f;
            colour = mix (colour, mix (Rgb::fromHex (0x6e4f78), Rgb::fromHex (0xd08a86), glow), cloudAmount);

            // Stars, thinning toward the horizon.
            const auto cellSize = 7.0f;
            const auto cx = (int) std::floor (x / cellSize), cy = (int) std::floor (y / cellSize);
            if (hashToUnit (cx, cy, 51) < 0.028f)
            {
                const auto sx = ((float) cx + 0.2f + 0.6f * hashToUnit (cx, cy, 52)) * cellSize;
                const auto sy = ((float) cy + 0.2f + 0.6f * hashToUnit (cx, cy, 53)) * cellSize;
                const auto d2 = (x - sx) * (x - sx) + (y - sy) * (y - sy);
                const auto brightness = juce::jmap (hashToUnit (cx, cy, 54), 0.15f, 0.9f) * (1.0f - smoothstep (0.2f, 0.6f, t));
                colour = colour + Rgb::fromHex (0xdfe6ff) * (brightness * std::exp (-d2 / 0.9f));
            }

            return colour;
        }

        // The snow range, lit from the left by the afterglow.
        Rgb range (float x, float y)
        {
            const auto altitude = (horizon - y) / 345.0f;
            const auto depth = y - (horizon - rangeHeight (x));

            // Faces left of each peak's meandering spine take the light; where
            // two peaks meet, the taller one's faces win smoothly.
            float light = 0.0f, weightSum = 0.0f;
            for (const auto& p : peaks)
            {
                const auto weight = std::pow (peak (x, p.x, p.height, p.halfWidth, p.shape) + 1.0f, 6.0f);
                const auto spine = p.x + p.spineWander * noise1 (y / 60.0f, 61 + (std::uint32_t) p.x);
                light += weight * (0.5f + 0.5f * std::tanh ((spine - x) / 18.0f));
                weightSum += weight;
            }
            light /= weightSum;

            // Ridges and gullies run down the slopes.
            const auto gullies = fractalNoise (x / 13.0f + y / 40.0f, y / 90.0f, 4, 62);
            light = juce::jlimit (0.0f, 1.0f, light * (0.65f + 0.7f * gullies));

            const auto snowLine = 0.38f + 0.22f * (fractalNoise (x / 22.0f, y / 55.0f, 4, 63) - 0.5f);
            // Bare rock ribs break through the snow along the gullies.
            const auto ribs = smoothstep (0.32f, 0.5f, fractalNoise (x / 9.0f + y / 30.0f, y / 70.0f, 4, 64));
            const auto snow = smoothstep (snowLine, snowLine + 0.12f, altitude) * (0.35f + 0.65f * ribs);

            const auto rock = mix (Rgb::fromHex (0x272a4a), Rgb::fromHex (0x8a5a62), light);
            const auto ice = mix (Rgb::fromHex (0x7480b0), Rgb::fromHex (0xf6cdbd), light);
            auto colour = mix (rock, ice, snow);

            // A bright rim where the last light grazes the crest.
            colour = colour + Rgb::fromHex (0xffd2b0) * (0.35f * std::exp (-juce::jmax (0.0f, depth) / 2.5f) * smoothstep (0.3f, 0.8f, altitude));

            // Haze gathers at the foot of the range.
            const auto haze = smoothstep (horizon - 170.0f, horizon - 20.0f, y) * 0.85f;
            return mix (colour, Rgb::fromHex (0x9a7391), haze);
        }

        Rgb hills (float y)
        {
            const auto mist = smoothstep (horizon - 40.0f, horizon, y) * 0.35f;
            return mix (Rgb::fromHex (0x141a33), Rgb::fromHex (0x5a4a6e), mist);
        }

        // Coverage of a silhouette edge at height `edge` for the pixel row y.
        float coverage (float y, float edge) { return juce::jlimit (0.0f, 1.0f, y - edge + 0.5f); }

        Rgb aboveWater (float x, float y)
        {
            auto colour = sky (x, y);

            if (const auto rangeCover = coverage (y, horizon - rangeHeight (x)); rangeCover > 0.0f)
                colour = mix (colour, range (x, y), rangeCover);

            const auto ridge = horizon - juce::jmax (hillHeight (x), hillHeight (x) + treeline (x, 7.0f, 8.0f, 30.0f, 71) * (1.0f - smoothstep (600.0f, layout::subjectRight, x)));
            colour = mix (colour, hills (y), coverage (y, ridge));

            const auto front = horizon - juce::jmax (foregroundHeight (x), foregroundHeight (x) + treeline (x, 11.0f, 25.0f, 95.0f, 81) * (1.0f - smoothstep (200.0f, 400.0f, x)));
            colour = mix (colour, Rgb::fromHex (0x090c1a), coverage (y, front));

            return colour;
        }
    }

    Raster paintLandscape (int width, int height)
    {
        // Rows above the waterline; the lake mirrors them.
        const auto horizonRow = (int) horizon;
        Raster scene (width, horizonRow);

        for (int y = 0; y < horizonRow; ++y)
            for (int x = 0; x < width; ++x)
                scene.at (x, y) = aboveWater ((float) x + 0.5f, (float) y + 0.5f);

        Raster picture (width, height);

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                if (y < horizonRow)
                {
                    picture.at (x, y) = scene.at (x, y);
                    continue;
                }

                // The mirror image, broken up by ripples that grow toward the viewer.
                const auto below = (float) y - horizon;
                const auto ripple = (fractalNoise ((float) x / 90.0f, (float) y / 3.0f, 3, 91) - 0.5f) * (1.0f + below * 0.09f);
                const auto mirroredY = horizon - below + ripple * 1.6f;

                Rgb reflection;
                for (int tap = -2; tap <= 2; ++tap)
                    reflection = reflection + scene.sample ((float) x + (float) tap * 1.5f + ripple * 2.0f, mirroredY);
                reflection = reflection * 0.2f;

                auto colour = mix (reflection * 0.78f, Rgb::fromHex (0x0b1226), 0.22f);

                // Faint glints of the sky on the ripples.
                const auto glint = smoothstep (0.74f, 0.9f, fractalNoise ((float) x / 150.0f, (float) y / 2.2f, 3, 92));
                colour = colour + Rgb::fromHex (0xc08a9a) * (glint * 0.07f * (1.0f - smoothstep (0.0f, 200.0f, below)));

                // Deeper water darkens toward the bottom edge.
                colour = mix (colour, Rgb::fromHex (0x04060e), smoothstep (0.0f, (float) height - horizon, below) * 0.6f);
                picture.at (x, y) = colour;
            }
        }

        // A soft vignette and a breath of film grain.
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto dx = ((float) x / (float) width - 0.45f) * 1.3f;
                const auto dy = (float) y / (float) height - 0.5f;
                const auto vignette = 1.0f - 0.45f * smoothstep (0.25f, 0.85f, std::sqrt (dx * dx + dy * dy));
                const auto grain = 1.0f + 0.035f * (hashToUnit (x, y, 99) - 0.5f);
                picture.at (x, y) = picture.at (x, y) * (vignette * grain);
            }
        }

        return picture;
    }
}
