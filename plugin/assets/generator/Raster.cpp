/*
 * Implements the raster's bilinear sampling, blurring and 8-bit conversion, plus the integer hash
 * and value noise the painting code builds on. hashToUnit turns a lattice point and a seed into a
 * repeatable value in [0, 1). valueNoise smoothly interpolates four such values, and fractalNoise
 * sums octaves of it. blurred runs boxPass back and forth between two rasters. toImage uses
 * hashToUnit again to dither each pixel before rounding.
 */
#include "Raster.h"

#include <cmath>

namespace artwork
{
    Rgb Raster::sample (float x, float y) const
    {
        // Clamping first keeps x0 and x1 inside the raster, so positions off the edge repeat the
        // border pixels; x = -3 reads column 0, and x = width + 2 reads column width - 1.
        x = juce::jlimit (0.0f, (float) (width - 1), x);
        y = juce::jlimit (0.0f, (float) (height - 1), y);
        const auto x0 = (int) x, y0 = (int) y;
        const auto x1 = juce::jmin (x0 + 1, width - 1), y1 = juce::jmin (y0 + 1, height - 1);
        const auto fx = x - (float) x0, fy = y - (float) y0;
        return mix (mix (at (x0, y0), at (x1, y0), fx), mix (at (x0, y1), at (x1, y1), fx), fy);
    }

    namespace
    {
        void boxPass (const Raster& source, Raster& target, int radius, bool horizontal)
        {
            const auto length = horizontal ? source.width : source.height;
            const auto lines = horizontal ? source.height : source.width;
            // Each output is the mean of 2 * radius + 1 samples; radius 24 averages 49 samples
            // with scale 1/49.
            const auto scale = 1.0f / (float) (2 * radius + 1);

            for (int line = 0; line < lines; ++line)
            {
                // Indices past either end of the line clamp to the end pixel, so the edges blur
                // toward their own border colour rather than toward black.
                auto read = [&] (int i) {
                    i = juce::jlimit (0, length - 1, i);
                    return horizontal ? source.at (i, line) : source.at (line, i);
                };

                // The running sum is primed with the window centred on index 0 before the sliding
                // loop starts.
                Rgb sum;
                for (int i = -radius; i <= radius; ++i)
                    sum = sum + read (i);

                for (int i = 0; i < length; ++i)
                {
                    (horizontal ? target.at (i, line) : target.at (line, i)) = sum * scale;
                    // Slides the window one step: the sample entering at i + radius + 1 is added
                    // and the one leaving at i - radius is subtracted, so each pixel costs two
                    // reads whatever the radius.
                    sum = sum + read (i + radius + 1) + read (i - radius) * -1.0f;
                }
            }
        }
    }

    Raster Raster::blurred (int radius) const
    {
        Raster a (*this), b (width, height);
        // Each pass uses half the requested radius, at least 1, so blurred (48) runs three
        // horizontal-then-vertical pairs with radius 24. The vertical pass writes back into a, so
        // the result ends in a.
        const auto passRadius = juce::jmax (1, radius / 2);

        for (int pass = 0; pass < 3; ++pass)
        {
            boxPass (a, b, passRadius, true);
            boxPass (b, a, passRadius, false);
        }

        return a;
    }

    juce::Image Raster::toImage (std::uint32_t ditherSeed) const
    {
        juce::Image image (juce::Image::ARGB, width, height, false);
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        auto toByte = [] (float v, float dither) {
            // The dither in [0, 1) is added before flooring, so fractions survive on average:
            // 100.3 becomes 101 when d >= 0.7 and 100 otherwise. The clamp catches values above 1
            // left by additive highlights.
            return (juce::uint8) juce::jlimit (0, 255, (int) std::floor (v * 255.0f + dither));
        };

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto c = at (x, y);
                const auto d = hashToUnit (x, y, ditherSeed);
                data.setPixelColour (x, y, juce::Colour (toByte (c.r, d), toByte (c.g, d), toByte (c.b, d), (juce::uint8) 255));
            }
        }

        return image;
    }

    float hashToUnit (std::int32_t i, std::int32_t j, std::uint32_t seed)
    {
        // Each coordinate is multiplied by its own constant and the products are XORed; the
        // shift-xor and multiply rounds then mix the bits. Unsigned arithmetic wraps, so negative
        // coordinates and overflow give the same results on every platform.
        auto h = (std::uint32_t) i * 0x8da6b343u ^ (std::uint32_t) j * 0xd8163841u ^ seed * 0xcb1ab31fu;
        h ^= h >> 15;
        h *= 0x2c1b3c6du;
        h ^= h >> 12;
        h *= 0x297a2d39u;
        h ^= h >> 15;
        // The low 24 bits over 2^24 give a value in [0, 1) that a float holds exactly.
        return (float) (h & 0xffffffu) / (float) 0x1000000;
    }

    float valueNoise (float x, float y, std::uint32_t seed)
    {
        const auto xi = (std::int32_t) std::floor (x), yi = (std::int32_t) std::floor (y);
        auto fx = x - (float) xi, fy = y - (float) yi;
        // Easing the fractions with 3t^2 - 2t^3 gives zero slope at lattice points, which hides
        // the grid.
        fx = fx * fx * (3.0f - 2.0f * fx);
        fy = fy * fy * (3.0f - 2.0f * fy);
        const auto top = juce::jmap (fx, hashToUnit (xi, yi, seed), hashToUnit (xi + 1, yi, seed));
        const auto bottom = juce::jmap (fx, hashToUnit (xi, yi + 1, seed), hashToUnit (xi + 1, yi + 1, seed));
        return juce::jmap (fy, top, bottom);
    }

    float fractalNoise (float x, float y, int octaves, std::uint32_t seed)
    {
        float sum = 0.0f, amplitude = 0.5f, total = 0.0f;

        for (int octave = 0; octave < octaves; ++octave)
        {
            // Each octave gets a seed offset of 101 times its index. The frequency grows by 2.03
            // rather than 2, so the lattice lines of different octaves don't line up. The
            // amplitude halves each time.
            sum += amplitude * valueNoise (x, y, seed + (std::uint32_t) octave * 101u);
            total += amplitude;
            x *= 2.03f;
            y *= 2.03f;
            amplitude *= 0.5f;
        }

        // Dividing by the summed amplitudes brings the result back into [0, 1); five octaves weigh
        // 0.96875 in all.
        return sum / total;
    }
}
