#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace ferrowen::aax
{
    // The AAX stem formats that JUCE 7's AAX client offers a host, named here by
    // the speaker layout each carries.
    enum class StemFormat
    {
        none,
        mono,
        stereo,
        lcr,
        lcrs,
        quad,
        surround5_0,
        surround5_1,
        surround6_0,
        surround6_1,
        surround7_0Sdds,
        surround7_1Sdds,
        surround7_0Dts,
        surround7_1Dts,
        surround7_0_2,
        surround7_1_2,
        ambisonics1stOrder,
        ambisonics2ndOrder,
        ambisonics3rdOrder
    };

    // In the order in which the client pairs them, inputs in the outer loop.
    inline constexpr std::array<StemFormat, 18> clientStemFormats {
        StemFormat::mono,               StemFormat::stereo,             StemFormat::lcr,
        StemFormat::lcrs,               StemFormat::quad,               StemFormat::surround5_0,
        StemFormat::surround5_1,        StemFormat::surround6_0,        StemFormat::surround6_1,
        StemFormat::surround7_0Sdds,    StemFormat::surround7_1Sdds,    StemFormat::surround7_0Dts,
        StemFormat::surround7_1Dts,     StemFormat::surround7_0_2,      StemFormat::surround7_1_2,
        StemFormat::ambisonics1stOrder, StemFormat::ambisonics2ndOrder, StemFormat::ambisonics3rdOrder
    };

    // The JUCE layout the client turns a stem format into before asking the processor.
    juce::AudioChannelSet channelSetOf (StemFormat format);

    const char* nameOf (StemFormat format);
}
