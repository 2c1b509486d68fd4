// Renders a fixed table of cases through a VST3 module and writes the output
// as raw 32-bit floats, or compares it with such a file from another platform.
//
//   ferrowen_vst3_render <module or bundle> <output file> [--compare <reference file> <tolerance>]
//
// The Linux and the Windows module must give the same audio for the same input
// and parameters, up to the rounding of the platforms' maths libraries.
#include "HostedPlugin.h"
#include "NormalisedValues.h"
#include "TestSignal.h"
#include "Vst3Ids.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
    using namespace ferrowen::test;

    // Parameter values are in the parameters' own units and are converted to normalised values
    // when set; division is an index into the 0 to 19 range used by normalised::division.
    struct RenderCase
    {
        const char* name;
        double sampleRate;
        int numChannels;
        int blockSize;
        double tempo;
        bool sync;
        int division;
        double timeFreeMs;
        double filterHz;
        double mixPercent;
        double seconds;
    };

    // Synced and free slices, the shortest slice, a cutoff near Nyquist and low
    // ones, partial mixes, mono and stereo, odd block sizes and tempos.
    const RenderCase renderCases[] {
        { "stereo 1/8 at 120 BPM",      44100.0, 2,  512, 120.0, true,  10,  200.0,  2000.0,  50.0, 1.5 },
        { "stereo free 250 ms",         48000.0, 2,  480, 120.0, false, 13,  250.0, 20000.0, 100.0, 1.2 },
        { "mono shortest slice",        44100.0, 1,   64,  90.0, false, 13,   20.0,   100.0,  75.0, 0.5 },
        { "stereo 1/4 T at 97.3 BPM",   96000.0, 2, 1024,  97.3, true,  12,  200.0,  8000.0, 100.0, 1.5 },
        { "stereo 1/64 T, odd blocks",  44100.0, 2,  333, 174.0, true,   0,  200.0,   440.0,  33.33, 0.6 },
    };

    // Each case gets a fresh instance from the module's factory and appends its output interleaved
    // to out; on any failure it prints the case name and returns false.
    bool renderCase (Vst3Module& module, const RenderCase& c, std::vector<float>& out)
    {
        const auto factory = module.getPluginFactory();
        HostedPlugin instance (*factory);

        if (! instance.isReady() || ! instance.prepare (c.sampleRate, c.blockSize, c.numChannels))
        {
            std::cerr << c.name << ": cannot set up the plug-in\n";
            return false;
        }

        // The chain stops at the first parameter the controller refuses; the accepted changes are
        // all queued for the first block at offset 0.
        const bool set = instance.setParameter (vst3ParameterIdOf (U"sync"), normalised::sync (c.sync))
                      && instance.setParameter (vst3ParameterIdOf (U"timeBpm"), normalised::division (c.division))
                      && instance.setParameter (vst3ParameterIdOf (U"timeFree"), normalised::timeFreeMs (c.timeFreeMs))
                      && instance.setParameter (vst3ParameterIdOf (U"filter"), normalised::filterHz (c.filterHz))
                      && instance.setParameter (vst3ParameterIdOf (U"mix"), normalised::mixPercent (c.mixPercent));

        if (! set)
        {
            std::cerr << c.name << ": a parameter is missing\n";
            return false;
        }

        // A fixed seed, so every platform renders the same input.
        TestSignal signal (12345);
        // Truncated to whole samples: 1.5 s at 44100 Hz gives 66150.
        const auto totalSamples = static_cast<int> (c.seconds * c.sampleRate);

        // Whole blocks are rendered, so output is rounded up: 66150 samples in blocks of 512 take
        // 130 blocks, giving 66560 frames.
        for (int done = 0; done < totalSamples; done += c.blockSize)
        {
            Channels output;

            // The transport always plays at the case's tempo, so project time advances block by
            // block.
            if (! instance.process (signal.block (c.numChannels, c.blockSize), output, { c.tempo, true }))
            {
                std::cerr << c.name << ": process failed\n";
                return false;
            }

            // Interleaved frame by frame (L0 R0 L1 R1 ...); mono output is just consecutive
            // samples.
            for (int i = 0; i < c.blockSize; ++i)
                for (const auto& channel : output)
                    out.push_back (channel[static_cast<size_t> (i)]);
        }

        return true;
    }

    // A missing file gives no samples, and trailing bytes that do not fill a float are dropped,
    // e.g. 10 bytes give 2 samples.
    std::vector<float> readSamples (const std::string& path)
    {
        std::ifstream file (path, std::ios::binary);
        std::vector<char> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
        std::vector<float> samples (bytes.size() / sizeof (float));
        std::copy (bytes.begin(), bytes.begin() + static_cast<long> (samples.size() * sizeof (float)),
                   reinterpret_cast<char*> (samples.data()));
        return samples;
    }

    int compare (const std::vector<float>& rendered, const std::string& referencePath, double tolerance)
    {
        const auto reference = readSamples (referencePath);

        // Different lengths fail before any sample is compared.
        if (reference.size() != rendered.size())
        {
            std::cerr << "Sample counts differ: " << rendered.size() << " rendered, "
                      << reference.size() << " in " << referencePath << "\n";
            return 1;
        }

        double largest = 0.0;
        size_t where = 0, beyond = 0, identical = 0;

        for (size_t i = 0; i < rendered.size(); ++i)
        {
            const auto difference = std::abs (static_cast<double> (rendered[i]) - reference[i]);

            // Written as a negated comparison so a NaN difference also counts as beyond the
            // tolerance.
            if (! (difference <= tolerance))
                ++beyond;

            // Counts samples that compare equal with ==.
            if (rendered[i] == reference[i])
                ++identical;

            // A NaN difference replaces the largest and, since no later difference compares
            // greater than NaN, the position of the last NaN is the one reported.
            if (difference > largest || std::isnan (difference))
            {
                largest = difference;
                where = i;
            }
        }

        std::cout << rendered.size() << " samples compared, " << identical << " bit-identical, largest difference "
                  << largest << " at sample " << where << " (tolerance " << tolerance << ")\n";

        if (beyond > 0)
        {
            std::cerr << beyond << " samples differ by more than the tolerance\n";
            return 1;
        }

        return 0;
    }
}

int main (int argc, char** argv)
{
    // Compare mode needs exactly five arguments with --compare third; any other count except two
    // arguments prints the usage.
    const bool comparing = argc == 6 && std::string (argv[3]) == "--compare";

    if (argc != 3 && ! comparing)
    {
        std::cerr << "usage: " << argv[0] << " <module or bundle> <output file> [--compare <reference file> <tolerance>]\n";
        return 2;
    }

    ferrowen::test::Vst3Module module (argv[1]);

    if (! module.isLoaded())
    {
        std::cerr << module.loadError() << "\n";
        return 1;
    }

    std::vector<float> rendered;

    // Cases run in table order into one buffer; the first failing case exits with 1 before any
    // file is written.
    for (const auto& renderCase : renderCases)
        if (! ::renderCase (module, renderCase, rendered))
            return 1;

    {
        // The output file is written in compare mode too, before the comparison; the inner scope
        // closes it.
        std::ofstream file (argv[2], std::ios::binary);
        file.write (reinterpret_cast<const char*> (rendered.data()),
                    static_cast<std::streamsize> (rendered.size() * sizeof (float)));

        if (! file)
        {
            std::cerr << "cannot write " << argv[2] << "\n";
            return 1;
        }
    }

    std::cout << "Rendered " << rendered.size() << " samples from " << module.binaryPath() << "\n";
    // atof gives 0 for a tolerance it cannot parse, so only differences of 0 then pass.
    return comparing ? compare (rendered, argv[4], std::atof (argv[5])) : 0;
}
