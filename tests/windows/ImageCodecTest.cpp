// JUCE's image and zip code in the Windows build reaches libpng, libjpeg and
// zlib through the static cross-builds, not through copies bundled with JUCE:
// the editor's skin images are decoded there.
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // A 3 x 2 RGBA PNG written by another encoder than libpng.
    const unsigned char foreignPng[] {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d, 0x74, 0x66,
        0x1a, 0x00, 0x00, 0x00, 0x1c, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
        0x1f, 0x08, 0x1b, 0x40, 0x14, 0xc3, 0x7f, 0x20, 0x10, 0x50, 0x30, 0x38, 0xc1, 0x00, 0x64, 0x02,
        0x00, 0x8c, 0x05, 0x0a, 0xa0, 0x42, 0x21, 0xd2, 0x4a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e,
        0x44, 0xae, 0x42, 0x60, 0x82 };

    // Premultiplied storage rounds the colour of a translucent pixel.
    void expectColour (juce::Colour actual, juce::Colour expected, int tolerance)
    {
        // Alpha must match exactly; only the colour channels get the tolerance.
        EXPECT_EQ (actual.getAlpha(), expected.getAlpha());

        // A fully transparent pixel keeps no colour in premultiplied storage, so its red, green
        // and blue are not compared.
        if (expected.getAlpha() == 0)
            return;

        EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance);
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance);
    }

    juce::Image testPattern (juce::Image::PixelFormat format)
    {
        // 48 x 24 pixels, cleared on creation and then fully overwritten below.
        juce::Image image (format, 48, 24, true);

        // Each channel follows the pixel's position and stays in byte range. At the far corner, x
        // = 47 and y = 23 give red 235, green 230 and blue 210. Every pixel is opaque, so
        // premultiplication cannot change them.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                image.setPixelAt (x, y, juce::Colour (static_cast<juce::uint8> (x * 5),
                                                      static_cast<juce::uint8> (y * 10),
                                                      static_cast<juce::uint8> ((x + y) * 3),
                                                      static_cast<juce::uint8> (255)));
        return image;
    }
}

TEST (WindowsImageCodecs, DecodesAPngFromAnotherEncoder)
{
    // loadFrom picks the decoder from the data itself, so this goes through the PNG reader.
    const auto image = juce::ImageFileFormat::loadFrom (foreignPng, sizeof (foreignPng));
    ASSERT_TRUE (image.isValid());
    ASSERT_EQ (image.getWidth(), 3);
    ASSERT_EQ (image.getHeight(), 2);

    struct Expected { int x, y; juce::Colour colour; int tolerance; };
    // The two translucent pixels get a tolerance of 2 for premultiplied rounding. The transparent
    // one at (2, 0) is checked only for alpha.
    const Expected pixels[] {
        { 0, 0, juce::Colour (0xffff0000), 0 },
        { 1, 0, juce::Colour (0x8000ff00), 2 },
        { 2, 0, juce::Colour (0x000000ff), 0 },
        { 0, 1, juce::Colour (0xffffffff), 0 },
        { 1, 1, juce::Colour (0xc8102030), 2 },
        { 2, 1, juce::Colour (0xff000000), 0 },
    };

    for (const auto& pixel : pixels)
    {
        // Names the pixel's coordinates in any failure message.
        SCOPED_TRACE (juce::String (pixel.x) + ", " + juce::String (pixel.y));
        expectColour (image.getPixelAt (pixel.x, pixel.y), pixel.colour, pixel.tolerance);
    }
}

TEST (WindowsImageCodecs, PngRoundTripIsLossless)
{
    const auto original = testPattern (juce::Image::ARGB);

    juce::MemoryOutputStream encoded;
    // The pattern is fully opaque, so PNG must return every pixel unchanged.
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (original, encoded));

    const auto decoded = juce::ImageFileFormat::loadFrom (encoded.getData(), encoded.getDataSize());
    ASSERT_TRUE (decoded.isValid());
    ASSERT_EQ (decoded.getBounds(), original.getBounds());

    for (int y = 0; y < original.getHeight(); ++y)
        for (int x = 0; x < original.getWidth(); ++x)
            ASSERT_EQ (decoded.getPixelAt (x, y), original.getPixelAt (x, y)) << x << ", " << y;
}

TEST (WindowsImageCodecs, JpegRoundTripKeepsTheImage)
{
    // RGB, because JPEG stores no alpha.
    const auto original = testPattern (juce::Image::RGB);

    juce::JPEGImageFormat jpeg;
    // 1.0 is the highest quality setting.
    jpeg.setQuality (1.0f);
    juce::MemoryOutputStream encoded;
    ASSERT_TRUE (jpeg.writeImageToStream (original, encoded));

    const auto decoded = juce::ImageFileFormat::loadFrom (encoded.getData(), encoded.getDataSize());
    ASSERT_TRUE (decoded.isValid());
    ASSERT_EQ (decoded.getBounds(), original.getBounds());

    // Lossy, but at full quality every channel stays within a few levels.
    int largestError = 0;
    for (int y = 0; y < original.getHeight(); ++y)
        for (int x = 0; x < original.getWidth(); ++x)
        {
            const auto a = original.getPixelAt (x, y), b = decoded.getPixelAt (x, y);
            // Keeps the worst absolute difference of any channel over all pixels.
            largestError = std::max ({ largestError, std::abs (a.getRed() - b.getRed()),
                                       std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
        }

    EXPECT_LE (largestError, 8);
}

TEST (WindowsImageCodecs, GzipRoundTripThroughZlib)
{
    juce::String text;
    // 200 lines that differ only in their number, so the text compresses well.
    for (int i = 0; i < 200; ++i)
        text << "Ferrowen Reverse Effect " << i << "\n";

    juce::MemoryOutputStream compressed;
    {
        // 9 is the strongest compression level.
        juce::GZIPCompressorOutputStream zipper (compressed, 9);
        zipper.writeString (text);
    }
    // The inner scope has already destroyed the compressor, so all its output is in compressed.
    // That output must be smaller than a quarter of the text's length.
    EXPECT_LT (compressed.getDataSize(), static_cast<size_t> (text.length()) / 4);

    // false makes the stream read compressed's buffer without copying it, which works because
    // compressed lives until the end of the test.
    juce::MemoryInputStream source (compressed.getData(), compressed.getDataSize(), false);
    juce::GZIPDecompressorInputStream unzipper (source);
    // readString reads back what writeString wrote, so the decompressed text must match exactly.
    EXPECT_EQ (unzipper.readString(), text);
}
