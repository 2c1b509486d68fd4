// One input sample that is not a number, or infinite, must not take the
// output with it for good: once the input is finite again, the output is
// finite again within two slice lengths and one block, at any mix.

#include "support/TestHelpers.h"

#include "processor/ParameterIds.h"

#include <cmath>
#include <limits>

using namespace ferrowen::test;

namespace
{
    struct NonFiniteCase
    {
        const char* name;
        float sample;
        float mix;
    };

    void PrintTo (const NonFiniteCase& c, std::ostream* out) { *out << c.name << " at mix " << c.mix; }

    class NonFiniteInput : public ::testing::TestWithParam<NonFiniteCase> {};

    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();

    const NonFiniteCase cases[] = {
        { "NaN", notANumber, 0.0f },   { "NaN", notANumber, 50.0f },   { "NaN", notANumber, 100.0f },
        { "+Inf", infinity, 0.0f },    { "+Inf", infinity, 50.0f },    { "+Inf", infinity, 100.0f },
        { "-Inf", -infinity, 0.0f },   { "-Inf", -infinity, 50.0f },   { "-Inf", -infinity, 100.0f },
    };
}

TEST_P (NonFiniteInput, LeavesTheOutputFiniteAgainWithinTwoSlicesAndABlock)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int sliceLength = 24000;   // 1/4 at 120 BPM
    constexpr int badSampleAt = 10 * blockSize + 77;

    const auto& c = GetParam();
    PreparedProcessor poisoned (sampleRate, blockSize), clean (sampleRate, blockSize);

    for (auto* prepared : { &poisoned, &clean })
        setParameter (prepared->processor, mixId, c.mix);

    for (int start = 0; start < 4 * (int) sampleRate; start += blockSize)
    {
        auto input = noiseBlock (2, blockSize, (unsigned) start);
        juce::AudioBuffer<float> poisonedBlock (input), cleanBlock (input);

        if (start <= badSampleAt && badSampleAt < start + blockSize)
            poisonedBlock.setSample (0, badSampleAt - start, c.sample);

        poisoned.process (poisonedBlock);
        clean.process (cleanBlock);

        for (int i = 0; i < blockSize; ++i)
        {
            if (start + i >= badSampleAt + 2 * sliceLength + blockSize)
            {
                ASSERT_TRUE (std::isfinite (poisonedBlock.getSample (0, i))) << "sample " << start + i;
            }

            // The other channel has a filter of its own and never sees the bad sample.
            ASSERT_EQ (poisonedBlock.getSample (1, i), cleanBlock.getSample (1, i)) << "sample " << start + i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (AudioCallback, NonFiniteInput, ::testing::ValuesIn (cases));

// More than two channels take the engine's sample-by-sample path.
TEST (NonFiniteInputOnFourChannels, LeavesTheOutputFiniteAgainWithinTwoSlicesAndABlock)
{
    constexpr int blockSize = 256;
    constexpr int sliceLength = 2205;   // 50 ms at 44.1 kHz
    ReverseEngine engine;
    engine.prepare ({ 44100.0, (juce::uint32) blockSize, 4 });
    engine.sync = 0.0f;
    engine.timeFree = 50.0f;
    engine.updateLength();

    for (int start = 0; start < 20 * sliceLength; start += blockSize)
    {
        auto block = noiseBlock (4, blockSize, (unsigned) start);

        if (start == 3 * blockSize)
            block.setSample (2, 5, notANumber);

        engine.process (block, 120.0f, true);

        for (int ch = 0; ch < 4; ++ch)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                if (start + i >= 3 * blockSize + 5 + 2 * sliceLength + blockSize)
                {
                    ASSERT_TRUE (std::isfinite (block.getSample (ch, i))) << "channel " << ch << ", sample " << start + i;
                }
            }
        }
    }
}
