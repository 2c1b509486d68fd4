#include "HostedPlugin.h"

#include <ostream>
#include <string>
#include <thread>

using namespace ferrowen::vst3test;

namespace
{
    constexpr double sampleRate = 48000.0;

    void useFreeSlices (HostedPlugin& hosted, float milliseconds)
    {
        hosted.setPlain ("Sync", 0.0f);
        hosted.setPlain ("Time Free", milliseconds);
    }

    bool isSilent (const juce::AudioBuffer<float>& block)
    {
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                if (block.getSample (ch, i) != 0.0f)
                    return false;

        return true;
    }
}

//==============================================================================
// The slice length follows what the host reports: free milliseconds, or a note
// division of the host tempo. An impulse recorded at position p of one slice
// comes out at L - 1 - p of the next; the first slice after a restart is silent.
struct ReverseCase
{
    const char* name;
    int channels;
    bool sync;
    float timeFree;
    float timeBpm;
    double tempo;
    int sliceLength;
    int impulseAt;
};

void PrintTo (const ReverseCase& c, std::ostream* os) { *os << c.name; }

class HostedReverse : public ::testing::TestWithParam<ReverseCase> {};

TEST_P (HostedReverse, AnImpulseComesBackAtTheMirroredPositionOfTheNextSlice)
{
    const auto& c = GetParam();
    HostedPlugin hosted (c.channels, sampleRate, 512);

    hosted.setPlain ("Sync", c.sync ? 1.0f : 0.0f);
    hosted.setPlain ("Time Free", c.timeFree);
    hosted.setPlain ("Time BPM", c.timeBpm);
    hosted.transport.bpm = c.tempo;
    hosted.transport.isPlaying = true;

    // Each channel gets its own impulse, so crossed channels show too.
    const auto channelOffset = 37;
    juce::AudioBuffer<float> input (c.channels, 3 * c.sliceLength);
    input.clear();

    for (int ch = 0; ch < c.channels; ++ch)
        input.setSample (ch, c.impulseAt + ch * channelOffset, 1.0f);

    const auto output = hosted.processInBlocks (input, 512);

    for (int ch = 0; ch < c.channels; ++ch)
    {
        const auto mirrored = c.sliceLength + (c.sliceLength - 1 - (c.impulseAt + ch * channelOffset));
        const auto* samples = output.getReadPointer (ch);

        double before = 0.0, around = 0.0, total = 0.0;

        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto energy = (double) samples[i] * samples[i];
            total += energy;

            if (i < mirrored)
                before += energy;
            else if (i < mirrored + 64)
                around += energy;
        }

        EXPECT_EQ (before, 0.0) << c.name << ", channel " << ch;
        EXPECT_GT (around, 0.1) << c.name << ", channel " << ch;
        EXPECT_GE (around / total, 0.999) << c.name << ", channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P (Slices, HostedReverse, ::testing::Values (
    //            name                       ch  sync   free    bpm    tempo  L     p
    ReverseCase { "MonoFree20ms",             1, false, 20.0f,  13.0f, 120.0, 960,  479 },
    ReverseCase { "StereoFree20ms",           2, false, 20.0f,  13.0f, 120.0, 960,  300 },
    ReverseCase { "StereoSixteenthAt96Bpm",   2, true,  200.0f, 7.0f,  96.0,  7500, 1000 },
    ReverseCase { "MonoThirtySecondAt150Bpm", 1, true,  200.0f, 4.0f,  150.0, 2400, 1500 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct StoppedCase
{
    const char* name;
    int channels;
    float mix;
};

void PrintTo (const StoppedCase& c, std::ostream* os) { *os << c.name; }

class HostedStoppedTransport : public ::testing::TestWithParam<StoppedCase> {};

TEST_P (HostedStoppedTransport, PassesTheInputThroughBitExact)
{
    const auto& c = GetParam();
    HostedPlugin hosted (c.channels, sampleRate, 512);

    useFreeSlices (hosted, 20.0f);
    hosted.setPlain ("Mix", c.mix);
    hosted.setPlain ("Filter", 440.0f);
    hosted.transport.isPlaying = false;

    const auto input = noiseBlock (c.channels, 20 * 512 + 100, 7);
    EXPECT_TRUE (buffersEqual (hosted.processInBlocks (input, 512), input)) << c.name;

    // Starting the transport engages the effect; at full mix the first slice is silence.
    if (c.mix == 100.0f)
    {
        hosted.transport.isPlaying = true;
        auto block = noiseBlock (c.channels, 512, 8);
        hosted.process (block);
        EXPECT_TRUE (isSilent (block)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P (MixAndLayouts, HostedStoppedTransport, ::testing::Values (
    StoppedCase { "StereoMix100", 2, 100.0f },
    StoppedCase { "StereoMix0",   2, 0.0f },
    StoppedCase { "MonoMix100",   1, 100.0f },
    StoppedCase { "MonoMix0",     1, 0.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// A host may send empty blocks (VST3 hosts do so to flush parameters): they
// must leave the slice where it is.
TEST (HostedBlocks, ZeroLengthBlocksChangeNothing)
{
    HostedPlugin interrupted, reference;

    for (auto* hosted : { &interrupted, &reference })
    {
        useFreeSlices (*hosted, 20.0f);
        hosted->setPlain ("Mix", 75.0f);
    }

    const auto input = noiseBlock (2, 16 * 512, 11);
    const auto expected = reference.processInBlocks (input, 512);

    juce::AudioBuffer<float> output;
    output.makeCopyOf (input);
    juce::AudioBuffer<float> empty (2, 0);

    interrupted.process (empty);

    for (int start = 0; start < output.getNumSamples(); start += 512)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, 512);
        interrupted.process (block);
        interrupted.process (empty);
        interrupted.process (empty);
    }

    EXPECT_TRUE (buffersEqual (output, expected));
    EXPECT_FALSE (buffersEqual (output, input));
}

// VST3 forbids a block longer than the maximum given to setupProcessing, so a
// host that needs longer blocks activates the plug-in again with a larger
// maximum first. The values set before must survive that, and the result must
// not depend on how the host cuts the signal into blocks.
TEST (HostedBlocks, LongerBlocksAfterTheHostRaisesItsMaximum)
{
    HostedPlugin raised (2, sampleRate, 256), fresh (2, sampleRate, 2048), smallBlocks (2, sampleRate, 2048);

    for (auto* hosted : { &raised, &fresh, &smallBlocks })
    {
        useFreeSlices (*hosted, 30.0f);
        hosted->setPlain ("Filter", 3000.0f);
        hosted->setPlain ("Mix", 60.0f);
    }

    raised.processInBlocks (noiseBlock (2, 8 * 256, 3), 256);
    raised.instance->prepareToPlay (sampleRate, 2048);

    const auto input = noiseBlock (2, 6 * 2048, 4);
    const auto expected = fresh.processInBlocks (input, 2048);

    EXPECT_TRUE (buffersEqual (raised.processInBlocks (input, 2048), expected));
    EXPECT_TRUE (buffersEqual (smallBlocks.processInBlocks (input, 100), expected));
    EXPECT_FALSE (buffersEqual (expected, input));

    EXPECT_NEAR (raised.parameter ("Mix").getValue(), normalised ("Mix", 60.0f), 1.0e-6f);
}

//==============================================================================
// Instances share nothing: several of them, in two settings, processed at the
// same time on several threads give exactly what one of each gives.
TEST (HostedInstances, ManyAtOnceStayIndependent)
{
    constexpr int numInstances = 8, numThreads = 4, numBlocks = 24;

    std::vector<std::unique_ptr<HostedPlugin>> instances;

    for (int i = 0; i < numInstances; ++i)
    {
        auto hosted = std::make_unique<HostedPlugin>();

        if (i % 2 == 0)
            useFreeSlices (*hosted, 20.0f);
        else
            hosted->setPlain ("Time BPM", 7.0f);   // 1/16 at the transport's 120 BPM

        hosted->setPlain ("Mix", 100.0f);
        instances.push_back (std::move (hosted));
    }

    const auto input = noiseBlock (2, numBlocks * 512, 5);
    std::vector<juce::AudioBuffer<float>> outputs ((size_t) numInstances);

    for (auto& output : outputs)
        output.makeCopyOf (input);

    std::vector<std::thread> audioThreads;

    for (int t = 0; t < numThreads; ++t)
    {
        audioThreads.emplace_back ([&, t]
        {
            for (int start = 0; start < numBlocks * 512; start += 512)
            {
                for (int i = t; i < numInstances; i += numThreads)
                {
                    juce::AudioBuffer<float> block (outputs[(size_t) i].getArrayOfWritePointers(), 2, start, 512);
                    instances[(size_t) i]->process (block);
                }
            }
        });
    }

    for (auto& thread : audioThreads)
        thread.join();

    for (int i = 2; i < numInstances; ++i)
        EXPECT_TRUE (buffersEqual (outputs[(size_t) i], outputs[(size_t) (i % 2)])) << "instance " << i;

    EXPECT_FALSE (buffersEqual (outputs[0], outputs[1]));
    EXPECT_FALSE (buffersEqual (outputs[0], input));
}
