/*
 * Maps each stem format to the JUCE channel set the client asks the processor about, and to a
 * display name. Both switches list every enumerator and have no default. A compiler that warns on
 * unhandled enumerators therefore flags a new format in either switch. The code after each switch
 * is reached only for a value that is no enumerator.
 */
#include "AaxStemFormats.h"

namespace ferrowen::aax
{
    juce::AudioChannelSet channelSetOf (StemFormat format)
    {
        using Set = juce::AudioChannelSet;

        switch (format)
        {
            case StemFormat::none:               return Set::disabled();
            case StemFormat::mono:               return Set::mono();
            case StemFormat::stereo:             return Set::stereo();
            case StemFormat::lcr:                return Set::createLCR();
            case StemFormat::lcrs:               return Set::createLCRS();
            case StemFormat::quad:               return Set::quadraphonic();
            case StemFormat::surround5_0:        return Set::create5point0();
            case StemFormat::surround5_1:        return Set::create5point1();
            case StemFormat::surround6_0:        return Set::create6point0();
            case StemFormat::surround6_1:        return Set::create6point1();
            // The SDDS formats use JUCE's SDDS sets, while the DTS formats below use the plain 7.0
            // and 7.1 sets.
            case StemFormat::surround7_0Sdds:    return Set::create7point0SDDS();
            case StemFormat::surround7_1Sdds:    return Set::create7point1SDDS();
            case StemFormat::surround7_0Dts:     return Set::create7point0();
            case StemFormat::surround7_1Dts:     return Set::create7point1();
            case StemFormat::surround7_0_2:      return Set::create7point0point2();
            case StemFormat::surround7_1_2:      return Set::create7point1point2();
            // JUCE's ambisonic (order) carries (order + 1)² channels: 4, 9 and 16 for orders 1 to
            // 3.
            case StemFormat::ambisonics1stOrder: return Set::ambisonic (1);
            case StemFormat::ambisonics2ndOrder: return Set::ambisonic (2);
            case StemFormat::ambisonics3rdOrder: return Set::ambisonic (3);
        }

        // Only an integer cast to StemFormat outside the enumerators arrives here.
        return Set::disabled();
    }

    const char* nameOf (StemFormat format)
    {
        switch (format)
        {
            case StemFormat::none:               return "none";
            case StemFormat::mono:               return "mono";
            case StemFormat::stereo:             return "stereo";
            case StemFormat::lcr:                return "LCR";
            case StemFormat::lcrs:               return "LCRS";
            case StemFormat::quad:               return "quad";
            case StemFormat::surround5_0:        return "5.0";
            case StemFormat::surround5_1:        return "5.1";
            case StemFormat::surround6_0:        return "6.0";
            case StemFormat::surround6_1:        return "6.1";
            case StemFormat::surround7_0Sdds:    return "7.0 SDDS";
            case StemFormat::surround7_1Sdds:    return "7.1 SDDS";
            case StemFormat::surround7_0Dts:     return "7.0 DTS";
            case StemFormat::surround7_1Dts:     return "7.1 DTS";
            case StemFormat::surround7_0_2:      return "7.0.2";
            case StemFormat::surround7_1_2:      return "7.1.2";
            case StemFormat::ambisonics1stOrder: return "ambisonics 1st order";
            case StemFormat::ambisonics2ndOrder: return "ambisonics 2nd order";
            case StemFormat::ambisonics3rdOrder: return "ambisonics 3rd order";
        }

        // As above, only a value that is no enumerator gets this name.
        return "?";
    }
}
