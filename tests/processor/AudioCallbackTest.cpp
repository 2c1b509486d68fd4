/*
 * Drives the processor's audio callback through PreparedProcessor, which holds a prepared
 * processor with a test play head whose tempo, position and playing state each test can set. The
 * tests then read the processor's reverseEngine fields: the tempo handed over, the parameter
 * values, slice restarts shown by writePosition, and the slice length shown by recordBuffer's
 * sample count. Output checks compare the processed block with the input and, through
 * engineOutput, with a second reference processor kept at mix 100 and fed the same blocks, so the
 * blend can be checked sample by sample.
 */
#include "support/TestHelpers.h"

#include "processor/ParameterIds.h"

#include <cmath>

using namespace ferrowen::test;

namespace
{
    // The engine's output for the same blocks, with the processor's current parameter values.
    juce::AudioBuffer<float> engineOutput (PreparedProcessor& reference, const juce::AudioBuffer<float>& input)
    {
        // Mix 100 makes the reference's output the engine's signal alone. Setting the same value
        // again on later blocks is no change, so it does not restart the reference's slice.
        setParameter (reference.processor, mixId, 100.0f);
        juce::AudioBuffer<float> block (input);
        reference.process (block);
        return block;
    }
}

TEST (AudioCallback, TempoReachesTheEngineAndFallsBackTo120)
{
    struct Case { const char* name; bool hasPlayHead; bool hasPosition; juce::Optional<double> bpm; float expected; };
    // Zero, NaN, a missing tempo, a missing position and a missing play head all fall back to 120,
    // while a negative tempo is passed on as it is.
    const Case cases[] = {
        { "host tempo 135",      true,  true,  135.0,  135.0f },
        { "no tempo reported",   true,  true,  {},     120.0f },
        { "tempo 0",             true,  true,  0.0,    120.0f },
        { "negative tempo",      true,  true,  -90.0,  -90.0f },
        { "tempo not a number",  true,  true,  std::nan (""), 120.0f },
        { "no position",         true,  false, 135.0,  120.0f },
        { "no play head",        false, true,  135.0,  120.0f },
    };

    for (const auto& c : cases)
    {
        PreparedProcessor prepared;
        prepared.playHead.bpm = c.bpm;
        prepared.playHead.hasPosition = c.hasPosition;

        if (! c.hasPlayHead)
            prepared.processor.setPlayHead (nullptr);

        auto block = noiseBlock (2, 256, 1);
        prepared.process (block);

        EXPECT_EQ (prepared.processor.reverseEngine.bpm, c.expected) << c.name;
    }
}

TEST (AudioCallback, WithoutAPlayHeadTheEffectKeepsPlaying)
{
    PreparedProcessor prepared;
    prepared.processor.setPlayHead (nullptr);

    auto block = noiseBlock (2, 512, 2);
    prepared.process (block);

    EXPECT_EQ (prepared.processor.reverseEngine.writePosition, 512);   // the slice advances
}

TEST (AudioCallback, StoppedTransportPassesTheInputThrough)
{
    for (const auto mix : { 0.0f, 37.5f, 100.0f })
    {
        PreparedProcessor prepared;
        prepared.playHead.isPlaying = false;
        setParameter (prepared.processor, mixId, mix);
        ASSERT_EQ (parameterValue (prepared.processor, mixId), mix) << "a value the parameter holds exactly";

        const auto input = noiseBlock (2, 777, 3);
        auto block = input;
        prepared.process (block);

        const auto m = mix / 100.0f;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 777; ++i)
            {
                const auto x = input.getSample (ch, i);
                // Both terms use the dry input, so stopped output is the input blended with
                // itself; an exact identity is checked below only at 0 and 100, where one weight
                // is exactly zero.
                ASSERT_EQ (block.getSample (ch, i), (1.0f - m) * x + m * x) << mix;
            }

        if (mix == 0.0f || mix == 100.0f)
        {
            EXPECT_TRUE (buffersEqual (block, input)) << mix;
        }
    }
}

TEST (AudioCallback, MixBlendsDryAndEngineOutputExactly)
{
    for (const auto mix : { 0.0f, 50.0f, 100.0f, 12.34f })
    {
        // Two processors with identical settings, so the reference's engine output is what the
        // tested processor's engine produces for the same blocks.
        PreparedProcessor prepared (44100.0, 256), reference (44100.0, 256);
        setParameter (prepared.processor, timeFreeId, 20.0f);
        setParameter (reference.processor, timeFreeId, 20.0f);
        setParameter (prepared.processor, syncId, 0.0f);
        setParameter (reference.processor, syncId, 0.0f);
        setParameter (prepared.processor, mixId, mix);
        ASSERT_EQ (parameterValue (prepared.processor, mixId), mix) << "a value the parameter holds exactly";
        const auto m = mix / 100.0f;

        for (unsigned blockIndex = 0; blockIndex < 12; ++blockIndex)
        {
            const auto input = noiseBlock (2, 256, 100 + blockIndex);
            const auto wet = engineOutput (reference, input);
            auto block = input;
            prepared.process (block);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    ASSERT_EQ (block.getSample (ch, i), (1.0f - m) * input.getSample (ch, i) + m * wet.getSample (ch, i))
                        << "mix " << mix << " block " << blockIndex;

            // At mix 0 the wet term is multiplied by zero, so the output must be the input
            // exactly.
            if (mix == 0.0f)
            {
                ASSERT_TRUE (buffersEqual (block, input));
            }

            if (mix == 100.0f)
            {
                ASSERT_TRUE (buffersEqual (block, wet));
            }
        }

        // The engine goes on recording and playing at mix 0 too.
        EXPECT_EQ (prepared.processor.reverseEngine.writePosition, reference.processor.reverseEngine.writePosition);
    }
}

TEST (AudioCallback, DenormalInputComesOutAsZero)
{
    for (const auto playing : { true, false })
        for (const auto mix : { 0.0f, 50.0f, 100.0f })
        {
            PreparedProcessor prepared;
            prepared.playHead.isPlaying = playing;
            setParameter (prepared.processor, mixId, mix);

            juce::AudioBuffer<float> block (2, 128);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 128; ++i)
                    block.setSample (ch, i, (i % 2 ? -1.0f : 1.0f) * 1.0e-40f);

            prepared.process (block);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 128; ++i)
                    ASSERT_EQ (block.getSample (ch, i), 0.0f) << "mix " << mix << (playing ? " playing" : " stopped");
        }
}

TEST (AudioCallback, EveryParameterChangeRestartsTheSliceAtTheNextBlock)
{
    const std::pair<juce::String, float> changes[] = {
        { timeFreeId, 300.0f }, { timeBpmId, 10.0f }, { syncId, 0.0f }, { filterId, 5000.0f }, { mixId, 40.0f },
    };

    for (const auto& [id, value] : changes)
    {
        PreparedProcessor prepared (48000.0, 128);
        auto block = noiseBlock (2, 128, 4);
        prepared.process (block);
        prepared.process (block);
        // Two blocks of 128 have advanced the slice to 256.
        ASSERT_EQ (prepared.processor.reverseEngine.writePosition, 256);

        setParameter (prepared.processor, id, value);
        prepared.process (block);

        // Back at 128 means the slice restarted at the start of this block and then wrote its 128
        // samples.
        EXPECT_EQ (prepared.processor.reverseEngine.writePosition, 128) << id;
        EXPECT_EQ (parameterValue (prepared.processor, id), value) << id;
    }

    // Setting a parameter to the value it already holds is no change.
    PreparedProcessor prepared (48000.0, 128);
    auto block = noiseBlock (2, 128, 5);
    setParameter (prepared.processor, mixId, 50.0f);
    prepared.process (block);
    setParameter (prepared.processor, mixId, 50.0f);
    prepared.process (block);
    // The second set is no change, so nothing restarts, and the two blocks add up to 256.
    EXPECT_EQ (prepared.processor.reverseEngine.writePosition, 256);
}

TEST (AudioCallback, EngineFollowsAllFiveParameters)
{
    PreparedProcessor prepared;
    setParameter (prepared.processor, timeFreeId, 450.0f);
    setParameter (prepared.processor, timeBpmId, 4.0f);
    setParameter (prepared.processor, syncId, 0.0f);
    setParameter (prepared.processor, filterId, 1234.5f);
    setParameter (prepared.processor, mixId, 66.0f);

    auto block = noiseBlock (2, 64, 6);
    prepared.process (block);

    const auto& engine = prepared.processor.reverseEngine;
    EXPECT_EQ (engine.timeFree, 450.0f);
    EXPECT_EQ (engine.timeBpm, 4.0f);
    EXPECT_EQ (engine.sync, 0.0f);
    // Compared with the value the parameter holds rather than with 1234.5, so rounding inside the
    // parameter cannot fail the check.
    EXPECT_EQ (engine.filter, parameterValue (prepared.processor, filterId));
    EXPECT_EQ (engine.mix, 66.0f);
    EXPECT_EQ (engine.recordBuffer.getNumSamples(), 19845);   // 450 ms at 44100 Hz
}

TEST (AudioCallback, PrepareAfterChangesKeepsTheCurrentValues)
{
    PreparedProcessor prepared;
    setParameter (prepared.processor, timeFreeId, 750.0f);
    setParameter (prepared.processor, syncId, 0.0f);
    setParameter (prepared.processor, mixId, 10.0f);

    prepared.processor.releaseResources();
    prepared.processor.prepareToPlay (48000.0, 256);

    const auto& engine = prepared.processor.reverseEngine;
    EXPECT_EQ (engine.timeFree, 750.0f);
    EXPECT_EQ (engine.sync, 0.0f);
    EXPECT_EQ (engine.mix, 10.0f);
    // Preparing again starts the slice over, and the 750 ms slice at 48000 Hz takes 36000 samples.
    EXPECT_EQ (engine.writePosition, 0);
    EXPECT_EQ (engine.recordBuffer.getNumSamples(), 36000);

    // The changes made before preparing do not restart the slice once more.
    auto block = noiseBlock (2, 256, 7);
    prepared.process (block);
    EXPECT_EQ (engine.writePosition, 256);
}

TEST (AudioCallback, ProcessingGoesOnAfterReleaseResources)
{
    PreparedProcessor prepared;
    auto block = noiseBlock (2, 512, 8);
    prepared.process (block);
    prepared.processor.releaseResources();

    block = noiseBlock (2, 512, 9);
    prepared.process (block);
    // releaseResources does not reset the slice: 512 + 512 samples.
    EXPECT_EQ (prepared.processor.reverseEngine.writePosition, 1024);
}

TEST (AudioCallback, BlocksOfAnySizeAreProcessedWhole)
{
    // The same signal in blocks of 512 and in blocks far beyond the prepared size.
    PreparedProcessor small (44100.0, 512), large (44100.0, 512);

    // Both processors are prepared for 512. large then gets one block of 8192, 16 times the
    // prepared size, and must match the 16 blocks of 512 that small processes sample for sample.
    for (auto* p : { &small, &large })
    {
        setParameter (p->processor, syncId, 0.0f);
        setParameter (p->processor, timeFreeId, 30.0f);
    }

    const auto signal = noiseBlock (2, 8192, 10);
    juce::AudioBuffer<float> chunked (2, 8192);

    for (int start = 0; start < 8192; start += 512)
    {
        juce::AudioBuffer<float> block (2, 512);

        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, signal, ch, start, 512);

        small.process (block);

        for (int ch = 0; ch < 2; ++ch)
            chunked.copyFrom (ch, start, block, ch, 0, 512);
    }

    auto whole = signal;
    large.process (whole);

    EXPECT_TRUE (buffersEqual (chunked, whole));
}

TEST (AudioCallback, ZeroLengthBlocksWriteNothingButStillReachTheEngine)
{
    PreparedProcessor prepared;
    auto block = noiseBlock (2, 100, 11);
    prepared.process (block);

    juce::AudioBuffer<float> empty (2, 0);
    prepared.process (empty);
    // An empty block leaves the write position at 100 while the transport plays.
    EXPECT_EQ (prepared.processor.reverseEngine.writePosition, 100);

    prepared.playHead.isPlaying = false;   // stopped: the engine restarts its slice
    prepared.process (empty);
    EXPECT_EQ (prepared.processor.reverseEngine.writePosition, 0);
}

TEST (AudioCallback, MonoIsProcessedOnItsOneChannel)
{
    PreparedProcessor mono (44100.0, 256, 1);
    setParameter (mono.processor, syncId, 0.0f);
    setParameter (mono.processor, timeFreeId, 20.0f);
    ASSERT_EQ (mono.processor.getTotalNumOutputChannels(), 1);

    juce::AudioBuffer<float> block (1, 256);
    float energy = 0.0f;

    for (int n = 0; n < 10; ++n)
    {
        // A fresh noise block each time, so the test measures ten blocks of new input on the
        // single channel.
        block = noiseBlock (1, 256, 20 + (unsigned) n);
        mono.process (block);

        for (int i = 0; i < 256; ++i)
            energy += block.getSample (0, i) * block.getSample (0, i);
    }

    // Total squared output over ten blocks must exceed 1, so the one channel is not left silent.
    EXPECT_GT (energy, 1.0f);
    EXPECT_EQ (mono.processor.reverseEngine.recordBuffer.getNumChannels(), 1);
}

TEST (AudioCallback, BlocksItCannotHandlePassThroughDry)
{
    // Before the first prepareToPlay.
    MGFerrowenReverseEffectAudioProcessor unprepared;
    auto block = noiseBlock (2, 256, 12);
    const auto original = block;
    juce::MidiBuffer midi;
    // Called before any prepareToPlay, processBlock must leave the block untouched.
    unprepared.processBlock (block, midi);
    EXPECT_TRUE (buffersEqual (block, original));

    // More channels than prepared for.
    PreparedProcessor mono (44100.0, 256, 1);
    auto wide = noiseBlock (3, 256, 13);
    const auto wideOriginal = wide;
    // Three channels into a processor prepared for one pass through unchanged.
    mono.process (wide);
    EXPECT_TRUE (buffersEqual (wide, wideOriginal));
}

TEST (AudioCallback, ReversedAudioComesBackAfterOneSlice)
{
    // An impulse in the first slice comes out mirrored in the second, through the low-pass.
    PreparedProcessor prepared (44100.0, 441);
    setParameter (prepared.processor, syncId, 0.0f);
    setParameter (prepared.processor, timeFreeId, 20.0f);   // 882 samples
    setParameter (prepared.processor, filterId, 20000.0f);

    juce::AudioBuffer<float> timeline (1, 882 * 2);
    timeline.clear();
    std::vector<float> output;

    for (int start = 0; start < 882 * 2; start += 441)
    {
        auto block = noiseBlock (2, 441, 14);
        block.clear();

        // A single impulse at sample 300 of channel 0, in the first block only.
        if (start == 0)
            block.setSample (0, 300, 1.0f);

        prepared.process (block);

        for (int i = 0; i < 441; ++i)
            output.push_back (block.getSample (0, i));
    }

    // Sample 300 of an 882-sample slice mirrors to 882 - 1 - 300 = 581, played in the second
    // slice, which starts at 882, so 1463.
    const auto mirrored = 882 + (882 - 1 - 300);
    size_t loudest = 0;

    for (size_t i = 0; i < output.size(); ++i)
        if (std::abs (output[i]) > std::abs (output[loudest]))
            loudest = i;

    // Within 2 samples, which leaves room for the low-pass to spread the impulse.
    EXPECT_NEAR ((double) loudest, (double) mirrored, 2.0);

    // Every sample of the first slice must be exactly zero, the impulse's own position included,
    // so nothing reaches the output while the slice is being recorded.
    for (size_t i = 0; i < 882; ++i)
        ASSERT_EQ (output[i], 0.0f);
}

TEST (AudioCallback, AChangeSettlesTheSliceAsTheHandlersThreeRestartsDo)
{
    // With a host tempo below zero the synced length is not positive, and a
    // restart to it keeps the slice as long as it was; which length stands
    // then depends on the restarts after "timeFree", "timeBpm" and "sync", in
    // that order, each with the values written so far.
    PreparedProcessor prepared (44100.0, 512);
    prepared.playHead.bpm = -120.0;
    setParameter (prepared.processor, syncId, 0.0f);

    auto block = noiseBlock (2, 512, 15);
    prepared.process (block);
    ASSERT_EQ (prepared.processor.reverseEngine.recordBuffer.getNumSamples(), 8820);   // 200 ms free

    // Both before the next block: the restart after "timeFree" takes 500 ms
    // while "sync" is still off, the one after "sync" finds no synced length.
    setParameter (prepared.processor, timeFreeId, 500.0f);
    setParameter (prepared.processor, syncId, 1.0f);
    prepared.process (block);

    // 22050 is 500 ms at 44100 Hz: the restart after timeFree set 500 ms while sync was off, and
    // the restart after sync found no positive synced length and kept that 500 ms.
    EXPECT_EQ (prepared.processor.reverseEngine.recordBuffer.getNumSamples(), 22050);
}
