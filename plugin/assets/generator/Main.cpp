// Draws the plug-in's skin and toggle images and writes them as PNG files.
// Usage: FerrowenArtworkGenerator <output folder>
#include "Skin.h"
#include "Toggle.h"

#include <iostream>
#include <stdexcept>

namespace
{
    void writePng (const juce::Image& image, const juce::File& file)
    {
        // The old file is deleted first because FileOutputStream appends to an existing file, so a
        // rerun would otherwise leave the previous PNG's bytes in front of the new one.
        file.deleteFile();
        juce::FileOutputStream stream (file);

        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
            throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());

        std::cout << "wrote " << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        // Exit status 2 marks a usage error, apart from the 1 returned when drawing or writing
        // fails.
        return 2;
    }

    try
    {
        // A relative argument resolves against the working directory, while getChildFile keeps an
        // absolute path as given.
        const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
        folder.createDirectory();

        // Any failure throws out of this block, so images after a failed one are not written.
        writePng (artwork::paintSkin (artwork::Typefaces::load()), folder.getChildFile ("Ferrowen Reverse Effect Skin.png"));
        writePng (artwork::paintToggle (true), folder.getChildFile ("Toggle Button On.png"));
        writePng (artwork::paintToggle (false), folder.getChildFile ("Toggle Button Off.png"));
    }
    catch (const std::exception& e)
    {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }

    return 0;
}
