#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// Floating-point colour pixels for the painted picture: smooth gradients and
// blends stay free of banding until the final 8-bit conversion.
namespace artwork
{
    struct Rgb
    {
        float r = 0.0f, g = 0.0f, b = 0.0f;

        static Rgb fromHex (std::uint32_t hex)
        {
            return { (float) ((hex >> 16) & 0xff) / 255.0f, (float) ((hex >> 8) & 0xff) / 255.0f, (float) (hex & 0xff) / 255.0f };
        }

        Rgb operator+ (Rgb o) const { return { r + o.r, g + o.g, b + o.b }; }
        Rgb operator* (float k) const { return { r * k, g * k, b * k }; }
        Rgb operator* (Rgb o) const { return { r * o.r, g * o.g, b * o.b }; }
    };

    inline Rgb mix (Rgb a, Rgb b, float t) { return a * (1.0f - t) + b * t; }

    inline float smoothstep (float edge0, float edge1, float x)
    {
        const auto t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
        return t * t * (3.0f - 2.0f * t);
    }

    class Raster
    {
    public:
        Raster (int w, int h) : width (w), height (h), pixels ((size_t) (w * h)) {}

        Rgb& at (int x, int y) { return pixels[(size_t) (y * width + x)]; }
        Rgb at (int x, int y) const { return pixels[(size_t) (y * width + x)]; }

        // Bilinear, clamped to the edges.
        Rgb sample (float x, float y) const;

        // Three box passes, close to a Gaussian of the given radius.
        Raster blurred (int radius) const;

        // Opaque ARGB with a little noise before rounding, so gradients don't band.
        juce::Image toImage (std::uint32_t ditherSeed) const;

        const int width, height;

    private:
        std::vector<Rgb> pixels;
    };

    // Deterministic noise, the same on every machine, so the art can be remade exactly.
    float hashToUnit (std::int32_t i, std::int32_t j, std::uint32_t seed);
    float valueNoise (float x, float y, std::uint32_t seed);
    float fractalNoise (float x, float y, int octaves, std::uint32_t seed);
}
