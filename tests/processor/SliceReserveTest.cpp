// The slice memory that activation leaves: a reserve sized for a rate that can
// be real, whatever rate the host reports, and none of the memory that the
// parameters copied at activation grew the slices past.

#include "support/TestHelpers.h"

#include "processor/ParameterIds.h"

#include <limits>

using namespace ferrowen::test;

namespace
{
    constexpr int blockSize = 512;

    struct RateCase
    {
        const char* name;
        double sampleRate;
        int reserve;       // samples per channel of each slice
        bool keepsSlice;   // with the default parameters, at 120 BPM
    };

    void PrintTo (const RateCase& c, std::ostream* out) { *out << c.name; }

    class SampleRate : public ::testing::TestWithParam<RateCase> {};

    // 4 seconds and one sample; at most 768 kHz's worth. A rate that is not a
    // finite positive number reserves only the block-long slices prepare lays out.
    const RateCase rateCases[] = {
        { "48 kHz", 48000.0, 192001, true },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), blockSize, false },
        { "+Inf", std::numeric_limits<double>::infinity(), blockSize, false },
        { "0 Hz", 0.0, blockSize, true },
        { "-48 kHz", -48000.0, blockSize, true },
        { "1 GHz", 1.0e9, 3072001, false },
    };
}

TEST_P (SampleRate, ReservesForARealRateOnlyAndStillProcesses)
{
    const auto& c = GetParam();
    ReverseEngine engine;
    engine.prepare ({ c.sampleRate, (juce::uint32) blockSize, 2 });

    EXPECT_EQ (engine.sliceCapacitySamples(), c.reserve);

    engine.updateLength();
    auto block = noiseBlock (2, blockSize, 3);
    const juce::AudioBuffer<float> input (block);
    engine.process (block, 120.0f, true);

    if (c.keepsSlice)
    {
        // 1/4 at 120 BPM; at a rate that gives no length, the block-long slices stay.
        EXPECT_TRUE (engine.hasSlice());
        EXPECT_EQ (engine.writePosition, blockSize);
    }
    else
    {
        // Every slice is too long to hold: the block passes dry.
        EXPECT_FALSE (engine.hasSlice());
        EXPECT_TRUE (buffersEqual (block, input));
    }
}

INSTANTIATE_TEST_SUITE_P (SliceReserve, SampleRate, ::testing::ValuesIn (rateCases));

// Above the highest rate the reserve is sized for, a slice beyond that reserve
// still grows.
TEST (SliceReserve, ASliceBeyondTheBoundedReserveStillGrows)
{
    ReverseEngine engine;
    engine.prepare ({ 1.0e6, (juce::uint32) blockSize, 1 });
    engine.bpm = 120.0f;
    engine.timeBpm = 19.0f;   // 2 BARS: 4 s, 4,000,000 samples
    engine.updateLength();

    ASSERT_TRUE (engine.hasSlice());
    EXPECT_EQ (engine.recordBuffer.getNumSamples(), 4000000);

    auto block = noiseBlock (1, blockSize, 4);
    engine.process (block, 120.0f, true);
    EXPECT_EQ (engine.writePosition, blockSize);
}

// A project reopened with 2 BARS: at the engine's initial 81 BPM the slice is
// 284,444 samples at 48 kHz, past the reserve of 192,001, so activation grows
// it. The reserve it replaced, written just before, is given back there.
TEST (SliceReserve, ActivationKeepsNoMemoryItsParametersGrewPast)
{
    PreparedProcessor prepared (48000.0, blockSize);
    setParameter (prepared.processor, timeBpmId, 19.0f);
    prepared.processor.prepareToPlay (48000.0, blockSize);

    const auto& engine = prepared.processor.reverseEngine;
    EXPECT_EQ (engine.recordBuffer.getNumSamples(), 284444);
    EXPECT_GT (engine.sliceCapacitySamples(), 192001);
    EXPECT_EQ (engine.retiredSliceBlocks(), 0);
}
