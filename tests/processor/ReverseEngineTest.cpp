/*
 * Checks the reverse engine's defaults, note-division table, slice-length arithmetic, fade
 * envelope and block processing against values worked out by hand. The helpers prepare an engine,
 * write its parameter fields directly and call updateLength, which sizes the record and playback
 * buffers to one slice. runEngine then cuts an input into blocks, runs each one through process in
 * place and gathers the result. Many tests compare output with exact float equality against a
 * reference built from the same operations, such as a fresh JUCE IIR low-pass fed the expected
 * faded, reversed sample. Tempo changes and parameter updates restart the slice, and tests observe
 * this through writePosition.
 */
#include "processor/ReverseEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    juce::dsp::ProcessSpec specFor (double sampleRate, juce::uint32 blockSize, juce::uint32 channels)
    {
        // Fields in ProcessSpec's order: sample rate, maximum block size, channel count.
        return { sampleRate, blockSize, channels };
    }

    // Feeds a mono or multi-channel signal through the engine in blocks and returns the output.
    std::vector<std::vector<float>> runEngine (ReverseEngine& engine,
                                               const std::vector<std::vector<float>>& input,
                                               int blockSize, float tempo, bool playing = true)
    {
        const auto channels = (int) input.size();
        // The length is taken from channel 0, so input must hold at least one channel and every
        // channel must have at least this many samples.
        const auto total = (int) input[0].size();
        // Output starts as a copy of the input so it already has the right shape; each block then
        // overwrites its own range.
        std::vector<std::vector<float>> output (input);

        for (int start = 0; start < total; start += blockSize)
        {
            // The last block is shorter when total is not a multiple of blockSize. For example,
            // 2646 samples in blocks of 64 end with a 22-sample block.
            const auto n = juce::jmin (blockSize, total - start);
            // A fresh buffer sized exactly n for each block, so the engine never sees stale
            // samples or a block longer than the data left.
            juce::AudioBuffer<float> block (channels, n);

            for (int ch = 0; ch < channels; ++ch)
                block.copyFrom (ch, 0, input[(size_t) ch].data() + start, n);

            // Processing is in place: the block is both the input and the output.
            engine.process (block, tempo, playing);

            for (int ch = 0; ch < channels; ++ch)
                std::memcpy (output[(size_t) ch].data() + start, block.getReadPointer (ch), sizeof (float) * (size_t) n);
        }

        return output;
    }

    void prepareWith (ReverseEngine& engine, double sampleRate, juce::uint32 channels, float timeFreeMs, float division, float sync, float bpm = 81.0f)
    {
        // The maximum block is fixed at 512. As
        // PrepareSizesBothBuffersToTheBlockAndRestoresDefaults shows, prepare alone leaves both
        // buffers at the block size and resets the parameters to their defaults.
        engine.prepare (specFor (sampleRate, 512, channels));
        engine.bpm = bpm;
        engine.timeFree = timeFreeMs;
        engine.timeBpm = division;
        engine.sync = sync;
        // Must come after the fields are written, because the slice length and fade are derived
        // from them at this call.
        engine.updateLength();
    }
}

TEST (ReverseEngine, StartsWithItsDefaults)
{
    ReverseEngine engine;

    EXPECT_EQ (engine.sampleRate, 44100.0f);
    EXPECT_EQ (engine.maximumBlockSize, 0u);
    EXPECT_EQ (engine.numChannels, 0);
    EXPECT_EQ (engine.bpm, 81.0f);
    EXPECT_EQ (engine.timeFree, 200.0f);
    EXPECT_EQ (engine.timeBpm, 13.0f);
    EXPECT_EQ (engine.sync, 1.0f);
    EXPECT_EQ (engine.filter, 20000.0f);
    EXPECT_EQ (engine.mix, 100.0f);
    EXPECT_EQ (engine.fadeMs, 10.0f);
    EXPECT_EQ (engine.recordBuffer.getNumChannels(), 0);
    EXPECT_EQ (engine.playbackBuffer.getNumSamples(), 0);
    EXPECT_EQ (engine.writePosition, 0);
    EXPECT_EQ (engine.fadeSamples, 0);
}

TEST (ReverseEngine, NoteDivisionTableFollowsTheTripletStraightDottedRule)
{
    ReverseEngine engine;
    const char* names[] = { "1/64 T", "1/64", "1/64 D", "1/32 T", "1/32", "1/32 D", "1/16 T", "1/16", "1/16 D",
                            "1/8 T", "1/8", "1/8 D", "1/4 T", "1/4", "1/4 D", "1/2 T", "1/2", "1/2 D", "1 BAR", "2 BARS" };

    // Only the first 18 entries follow the pattern: six note values from 1/64 to 1/2, each as
    // triplet, straight and dotted.
    for (int i = 0; i < 18; ++i)
    {
        // The straight length doubles every three entries, starting from 0.0625 beats for 1/64.
        // For i = 14: 14 / 3 = 4 gives 0.0625 * 16 = 1 beat, and 14 % 3 = 2 picks dotted, 1.5
        // beats ("1/4 D").
        const auto straight = 0.0625f * (float) (1 << (i / 3));
        // Triplet is two thirds of straight and dotted is one and a half times it, in that index
        // order.
        const float expected[] = { straight * 2.0f / 3.0f, straight, straight * 1.5f };
        EXPECT_FLOAT_EQ (engine.divisionBeats[(size_t) i], expected[i % 3]) << names[i];
    }

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (engine.divisionNames[(size_t) i], names[i]);

    // The bar entries break the pattern with fixed beat counts of 4 and 8.
    EXPECT_EQ (engine.divisionBeats[18], 4.0f);
    EXPECT_EQ (engine.divisionBeats[19], 8.0f);
    // Exact literals pin the float rounding of the triplet formula, not just its approximate
    // value.
    EXPECT_EQ (engine.divisionBeats[0], 0.041666668f);
    EXPECT_EQ (engine.divisionBeats[15], 1.3333334f);
}

TEST (ReverseEngine, UpdateLengthBeforePrepareOnlySetsPositionAndFade)
{
    ReverseEngine engine;
    engine.writePosition = 17;
    // With no channels prepared nothing is allocated. The position is still reset, and the fade
    // still comes from the default rate: 10 ms at 44100 Hz is 441 samples.
    engine.updateLength();

    EXPECT_EQ (engine.recordBuffer.getNumChannels(), 0);
    EXPECT_EQ (engine.recordBuffer.getNumSamples(), 0);
    EXPECT_EQ (engine.writePosition, 0);
    EXPECT_EQ (engine.fadeSamples, 441);
}

TEST (ReverseEngine, PrepareSizesBothBuffersToTheBlockAndRestoresDefaults)
{
    ReverseEngine engine;
    engine.timeFree = 999.0f;
    engine.mix = 3.0f;
    engine.writePosition = 1234;
    // prepare restores parameter defaults but leaves writePosition untouched; only the later
    // updateLength resets it to 0.
    engine.prepare (specFor (48000.0, 512, 2));

    for (auto* buffer : { &engine.recordBuffer, &engine.playbackBuffer })
    {
        EXPECT_EQ (buffer->getNumChannels(), 2);
        EXPECT_EQ (buffer->getNumSamples(), 512);
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < 512; ++i)
        {
            ASSERT_EQ (engine.recordedSample (ch, i), 0.0f);
            ASSERT_EQ (engine.playedSample (ch, i), 0.0f);
        }
    }

    EXPECT_EQ (engine.timeFree, 200.0f);
    EXPECT_EQ (engine.mix, 100.0f);
    EXPECT_EQ (engine.writePosition, 1234);

    engine.updateLength();
    // Defaults at 48000 Hz: timeBpm 13 is "1/4", one beat, and sync is on, so 60 / 81 * 48000 =
    // 35555.55 truncates to 35555.
    EXPECT_EQ (engine.recordBuffer.getNumSamples(), 35555);
    EXPECT_EQ (engine.playbackBuffer.getNumSamples(), 35555);
    // fadeMs 10 at 48000 Hz gives 480 samples.
    EXPECT_EQ (engine.fadeSamples, 480);
    EXPECT_EQ (engine.writePosition, 0);
}

struct SliceCase
{
    double sampleRate;
    float bpm;
    float timeBpm;
    float timeFree;
    float sync;
    int expectedLength;
};

class SliceLength : public ::testing::TestWithParam<SliceCase> {};

TEST_P (SliceLength, IsComputedInSinglePrecisionInTheStatedOrder)
{
    const auto& c = GetParam();
    ReverseEngine engine;
    // Two channels so that both buffers are allocated and their length can be read.
    prepareWith (engine, c.sampleRate, 2, c.timeFree, c.timeBpm, c.sync, c.bpm);

    EXPECT_EQ (engine.recordBuffer.getNumSamples(), c.expectedLength);
    EXPECT_EQ (engine.playbackBuffer.getNumSamples(), c.expectedLength);
}

// Worked rows: 13.9 at 81 bpm gives 60 / 81 * 44100 = 32666.67, so the division index is truncated
// to 13, not rounded to 14. Sync of exactly 0.5 falls back to the free 200 ms, 8820 samples. At
// 192000 Hz and 60 bpm, one bar of 4 s is 768000.
INSTANTIATE_TEST_SUITE_P (ReverseEngine, SliceLength, ::testing::Values (
    SliceCase { 44100.0, 81.0f, 14.0f, 200.0f, 1.0f, 48999 },    // "1/4 D": 48999.996 in float
    SliceCase { 44100.0, 81.0f, 13.0f, 530.0f, 0.0f, 23372 },    // free 530 ms: exact would be 23373
    SliceCase { 44100.0, 81.0f, 13.0f, 200.0f, 0.0f, 8820 },
    SliceCase { 48000.0, 81.0f, 13.0f, 200.0f, 0.0f, 9600 },
    SliceCase { 44100.0, 120.0f, 13.0f, 200.0f, 1.0f, 22050 },   // "1/4" at 120
    SliceCase { 44100.0, 120.0f, 0.0f, 200.0f, 1.0f, 918 },      // "1/64 T": 918.75
    SliceCase { 48000.0, 60.0f, 19.0f, 200.0f, 1.0f, 384000 },   // "2 BARS" at 60
    SliceCase { 48000.0, 81.0f, 13.0f, 200.0f, 1.0f, 35555 },
    SliceCase { 44100.0, 81.0f, 13.9f, 200.0f, 1.0f, 32666 },    // 13.9 selects "1/4"
    SliceCase { 44100.0, 120.0f, 13.0f, 200.0f, 0.5f, 8820 },    // 0.5 is not above 0.5: free
    SliceCase { 44100.0, 120.0f, 13.0f, 200.0f, 0.51f, 22050 },
    SliceCase { 44100.0, 120.0f, 13.0f, 20.0f, 0.0f, 882 },
    SliceCase { 192000.0, 60.0f, 18.0f, 200.0f, 1.0f, 768000 }));

TEST (ReverseEngine, TimeBpmOutsideTheTableNeverIndexesOutsideIt)
{
    // Indexes below, past and far beyond the 20-entry table, and NaN, must still yield a positive
    // slice length. The test does not fix which entry is used.
    for (const auto division : { -3.0f, 19.9f, 20.0f, 1.0e9f, std::nanf ("") })
    {
        ReverseEngine engine;
        prepareWith (engine, 44100.0, 2, 200.0f, division, 1.0f, 120.0f);
        EXPECT_GT (engine.recordBuffer.getNumSamples(), 0) << division;
    }
}

TEST (ReverseEngine, FadeGainsOfTheShortestFreeSlice)
{
    // 20 ms at 44100 Hz: L = 882, F = 441.
    constexpr int length = 882;
    constexpr int fade = 441;

    // Reference envelope: a linear rise over the first F samples, a hold at 1, then a linear fall
    // over the last F. With L = 2F, as here, the hold covers only p = 441.
    for (int p = 0; p < length; ++p)
    {
        float expected;

        if (p < fade)
            expected = (float) p / (float) fade;
        else if (p > length - fade)
            expected = 1.0f - (float) (p - (length - fade)) / (float) fade;
        else
            expected = 1.0f;

        // Exact equality: fadeGain must perform the same float operations as this reference.
        EXPECT_EQ (ReverseEngine::fadeGain (p, length, fade), expected) << p;
    }

    EXPECT_EQ (ReverseEngine::fadeGain (0, length, fade), 0.0f);
    EXPECT_EQ (ReverseEngine::fadeGain (440, length, fade), 440.0f / 441.0f);
    EXPECT_EQ (ReverseEngine::fadeGain (441, length, fade), 1.0f);
    EXPECT_EQ (ReverseEngine::fadeGain (442, length, fade), 1.0f - 1.0f / 441.0f);
    // The last sample stays one step above zero, 1/441, so the fade-out never reaches 0 inside the
    // slice.
    EXPECT_EQ (ReverseEngine::fadeGain (881, length, fade), 1.0f - 440.0f / 441.0f);
}

TEST (ReverseEngine, FadeGainsOfSlicesShorterThanTwoFades)
{
    // F < L < 2F: fade-in up to F - 1, then the fade-out from F on.
    EXPECT_EQ (ReverseEngine::fadeGain (9, 15, 10), 0.9f);
    // With L = 15 and F = 10, the fade-out starts past L - F = 5. The gain drops from 0.9 at p = 9
    // to 1 - 5/10 = 0.5 at p = 10, because from F on the fade-out replaces the fade-in.
    EXPECT_EQ (ReverseEngine::fadeGain (10, 15, 10), 1.0f - 5.0f / 10.0f);
    EXPECT_EQ (ReverseEngine::fadeGain (14, 15, 10), 1.0f - 9.0f / 10.0f);

    // L <= F: only the fade-in, never reaching 1.
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ (ReverseEngine::fadeGain (p, 8, 10), (float) p / 10.0f);

    // No fade at all when F is 0.
    EXPECT_EQ (ReverseEngine::fadeGain (0, 100, 0), 1.0f);
    EXPECT_EQ (ReverseEngine::fadeGain (99, 100, 0), 1.0f);
}

TEST (ReverseEngine, ImpulseComesOutReversedInTheNextSliceFadedAndFiltered)
{
    constexpr double sampleRate = 44100.0;
    ReverseEngine engine;
    // Free time with sync 0: 20 ms is 882 samples at 44100 Hz whatever the tempo, and the fade is
    // 441.
    prepareWith (engine, sampleRate, 1, 20.0f, 13.0f, 0.0f);
    engine.filter = 5000.0f;
    engine.bpm = 120.0f;

    // This engine only supplies L and F. Each impulse position below gets a fresh engine, so no
    // filter state or recording carries over between positions.
    const int length = engine.recordBuffer.getNumSamples();
    const int fade = engine.fadeSamples;
    ASSERT_EQ (length, 882);

    // Record an impulse at position p of the first slice (after the restart at the tempo test).
    for (const int p : { 0, 100, 441, 700, 881 })
    {
        ReverseEngine run;
        // Preparing at 120 bpm, the tempo later passed to process, means the tempo check sees no
        // change and does not restart the slice mid-run.
        prepareWith (run, sampleRate, 1, 20.0f, 13.0f, 0.0f, 120.0f);
        run.filter = 5000.0f;

        // Three slices: the impulse is recorded in the first and played reversed in the second.
        // The first and third slices must match the filter's response to zeros and to its own
        // ringing.
        std::vector<std::vector<float>> input (1, std::vector<float> ((size_t) length * 3, 0.0f));
        input[0][(size_t) p] = 1.0f;
        // Blocks of 64 do not divide 882, so slice boundaries fall inside blocks.
        const auto output = runEngine (run, input, 64, 120.0f);

        // What the engine should give: the gain at L - 1 - p in the second slice, through the low-pass.
        juce::dsp::IIR::Filter<float> reference;
        *reference.coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (sampleRate, 5000.0f, 1.2f);
        reference.reset();

        for (size_t i = 0; i < output[0].size(); ++i)
        {
            const auto inSecondSlice = (int) i - length;
            // Worked case: an impulse at p = 100 lands at 881 - 100 = 781 in the second slice,
            // which is output index 882 + 781 = 1663. It is scaled by fadeGain (781, 882, 441) = 1
            // - 340/441.
            const auto preFilter = inSecondSlice == length - 1 - p ? ReverseEngine::fadeGain (length - 1 - p, length, fade) : 0.0f;
            ASSERT_EQ (output[0][i], reference.processSample (preFilter)) << "impulse at " << p << ", sample " << i;
        }
    }
}

TEST (ReverseEngine, FirstSliceAfterARestartCarriesOnlyTheFilterDecay)
{
    ReverseEngine engine;
    // 50 ms at 48000 Hz gives 2400-sample slices.
    prepareWith (engine, 48000.0, 1, 50.0f, 13.0f, 0.0f, 120.0f);
    const int length = engine.recordBuffer.getNumSamples();

    std::vector<std::vector<float>> loud (1, std::vector<float> ((size_t) length * 2, 0.5f));
    // Two slices of steady input leave a full recording and a filter holding signal.
    runEngine (engine, loud, 128, 120.0f);

    engine.updateLength();   // what a parameter change does

    std::vector<std::vector<float>> input (1, std::vector<float> ((size_t) length, 0.5f));
    // One more slice right after the restart. What was recorded earlier is dropped, so only the
    // filter's stored state can reach this output.
    const auto output = runEngine (engine, input, 128, 120.0f);

    // The filter rings out what it had, then the slice is silent.
    EXPECT_EQ (output[0].back(), 0.0f);
    float late = 0.0f;

    for (size_t i = (size_t) length / 2; i < output[0].size(); ++i)
        late = juce::jmax (late, std::abs (output[0][i]));

    // By the second half of the slice the ringing must have fallen below 1e-6, and the final
    // sample must be exactly 0.
    EXPECT_LT (late, 1.0e-6f);
}

TEST (ReverseEngine, StoppedTransportReturnsTheBlockAndRestartsEveryBlock)
{
    ReverseEngine engine;
    prepareWith (engine, 44100.0, 2, 200.0f, 13.0f, 1.0f, 120.0f);

    auto playing = std::vector<std::vector<float>> (2, std::vector<float> (30000, 0.25f));
    // 30000 samples exceed one 22050-sample slice (1/4 at 120 bpm), so both buffers hold signal
    // before the transport stops.
    runEngine (engine, playing, 256, 120.0f);

    juce::AudioBuffer<float> block (2, 300);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 300; ++i)
            block.setSample (ch, i, (float) (i * (ch + 1)) * 0.001f);

    juce::AudioBuffer<float> original (block);
    // Stopped at a different tempo: the block must come back bit for bit, and the slice restarts
    // with both buffers cleared. The new tempo is not adopted, so bpm stays 120.
    engine.process (block, 90.0f, false);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (std::memcmp (block.getReadPointer (ch), original.getReadPointer (ch), sizeof (float) * 300), 0);

    EXPECT_EQ (engine.writePosition, 0);
    EXPECT_EQ (engine.bpm, 120.0f);

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < engine.recordBuffer.getNumSamples(); ++i)
        {
            ASSERT_EQ (engine.recordedSample (ch, i), 0.0f);
            ASSERT_EQ (engine.playedSample (ch, i), 0.0f);
        }
    }
}

TEST (ReverseEngine, TempoIsResolvedInTruncatedHundredths)
{
    ReverseEngine engine;
    prepareWith (engine, 44100.0, 1, 200.0f, 13.0f, 1.0f, 120.0f);
    // A constant 0.1 in 100-sample blocks shows exactly which positions were written since the
    // last restart.
    std::vector<std::vector<float>> input (1, std::vector<float> (100, 0.1f));

    runEngine (engine, input, 100, 120.0f);
    ASSERT_EQ (engine.writePosition, 100);

    runEngine (engine, input, 100, 120.009f);   // 12000 hundredths too: no restart
    EXPECT_EQ (engine.writePosition, 200);
    EXPECT_EQ (engine.bpm, 120.0f);

    runEngine (engine, input, 100, 120.01f);    // 12001: restart, both slices discarded
    EXPECT_EQ (engine.writePosition, 100);
    EXPECT_EQ (engine.bpm, 120.01f);

    // After the restart only the latest block's 100 samples are in the recording, and nothing has
    // been played yet.
    for (int i = 0; i < engine.recordBuffer.getNumSamples(); ++i)
    {
        ASSERT_EQ (engine.recordedSample (0, i), i < 100 ? 0.1f : 0.0f);
        ASSERT_EQ (engine.playedSample (0, i), 0.0f);
    }
}

TEST (ReverseEngine, StereoChannelsRunThroughIndependentFilters)
{
    constexpr int total = 20000;
    std::vector<float> left (total), right (total);

    for (int i = 0; i < total; ++i)
    {
        left[(size_t) i] = std::sin ((float) i * 0.05f);
        // A sine on the left and an impulse every 97 samples on the right. Any state shared
        // between channels would make the stereo result differ from each channel run alone.
        right[(size_t) i] = (i % 97) == 0 ? 1.0f : 0.0f;
    }

    ReverseEngine stereo, monoLeft, monoRight;

    for (auto* engine : { &stereo, &monoLeft, &monoRight })
    {
        prepareWith (*engine, 44100.0, engine == &stereo ? 2u : 1u, 60.0f, 13.0f, 0.0f, 120.0f);
        engine->filter = 3000.0f;
    }

    // Blocks of 333 do not divide the 2646-sample slice (60 ms at 44100 Hz), so boundaries fall
    // inside blocks.
    const auto both = runEngine (stereo, { left, right }, 333, 120.0f);
    const auto leftAlone = runEngine (monoLeft, { left }, 333, 120.0f);
    const auto rightAlone = runEngine (monoRight, { right }, 333, 120.0f);

    EXPECT_EQ (both[0], leftAlone[0]);
    EXPECT_EQ (both[1], rightAlone[0]);
}

TEST (ReverseEngine, ZeroLengthBlockWhilePlayingOnlyUpdatesTheFilter)
{
    ReverseEngine engine;
    prepareWith (engine, 44100.0, 2, 200.0f, 13.0f, 1.0f);
    engine.writePosition = 42;

    juce::AudioBuffer<float> empty (2, 0);
    // Tempo 150 differs from the prepared 81, yet neither bpm nor writePosition may change, so an
    // empty block cannot trigger a restart.
    engine.process (empty, 150.0f, true);

    EXPECT_EQ (engine.bpm, 81.0f);
    EXPECT_EQ (engine.writePosition, 42);
}

TEST (ReverseEngine, BlocksLongerThanPreparedAreProcessedWhole)
{
    ReverseEngine chunked, whole;

    for (auto* engine : { &chunked, &whole })
        prepareWith (*engine, 44100.0, 2, 30.0f, 13.0f, 0.0f, 120.0f);

    std::vector<std::vector<float>> input (2, std::vector<float> (8192));

    for (size_t i = 0; i < 8192; ++i)
    {
        input[0][i] = std::sin ((float) i * 0.01f);
        input[1][i] = std::cos ((float) i * 0.02f);
    }

    EXPECT_EQ (runEngine (chunked, input, 512, 120.0f), runEngine (whole, input, 8192, 120.0f));
}

TEST (ReverseEngine, BlocksItCannotAddressPassThroughUntouched)
{
    auto check = [] (ReverseEngine& engine, int channels)
    {
        juce::AudioBuffer<float> block (channels, 64);
        block.clear();
        // One nonzero sample makes any change to the block visible.
        block.setSample (0, 3, 0.5f);
        juce::AudioBuffer<float> original (block);
        engine.process (block, 120.0f, true);

        for (int ch = 0; ch < channels; ++ch)
            EXPECT_EQ (std::memcmp (block.getReadPointer (ch), original.getReadPointer (ch), sizeof (float) * 64), 0);
    };

    ReverseEngine unprepared;
    // Never prepared: there are no buffers to record into.
    check (unprepared, 2);

    ReverseEngine mono;
    prepareWith (mono, 44100.0, 1, 200.0f, 13.0f, 0.0f);
    // Prepared for one channel but handed two.
    check (mono, 2);
}

TEST (ReverseEngine, SliceBuffersOfDifferentShapesAreNeverRead)
{
    // As after a preparation that could allocate only one of the two buffers.
    ReverseEngine engine;
    prepareWith (engine, 44100.0, 2, 20.0f, 13.0f, 0.0f, 120.0f);
    // Shrinking only the playback buffer gives the two buffers different lengths. The engine must
    // then report no slice and pass the block through dry.
    engine.playbackBuffer.setSize (2, 10);

    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    block.setSample (0, 5, 0.5f);
    engine.process (block, 120.0f, true);

    EXPECT_FALSE (engine.hasSlice());
    EXPECT_EQ (block.getSample (0, 5), 0.5f);
}

TEST (ReverseEngine, SliceTooLongToHoldPassesDryAndRecovers)
{
    ReverseEngine engine;
    prepareWith (engine, 192000.0, 2, 200.0f, 19.0f, 1.0f, 120.0f);

    engine.bpm = 0.001f;   // 2 BARS at a thousandth of a BPM: far beyond any memory
    engine.updateLength();
    EXPECT_FALSE (engine.hasSlice());

    juce::AudioBuffer<float> block (2, 256);
    block.clear();
    block.setSample (1, 10, 0.75f);
    engine.process (block, 0.001f, true);
    // With no slice held, the block passes through dry.
    EXPECT_EQ (block.getSample (1, 10), 0.75f);

    // A tempo that differs from bpm recomputes the length, which now fits: 2 bars are 8 beats, 4 s
    // at 120 bpm, so 768000 samples at 192000 Hz.
    engine.process (block, 120.0f, true);   // the host's tempo comes back
    EXPECT_TRUE (engine.hasSlice());
    EXPECT_EQ (engine.recordBuffer.getNumSamples(), 768000);
}

TEST (ReverseEngine, FilterCoefficientsAreJucesLowPassBelowTheLimit)
{
    for (const auto& [rate, cutoff] : { std::pair { 48000.0, 20000.0f }, { 44100.0, 1000.0f }, { 96000.0, 20000.0f }, { 8000.0, 20.0f } })
    {
        ReverseEngine engine;
        engine.prepare (specFor (rate, 256, 2));
        engine.filter = cutoff;
        engine.updateFilter();

        // Expected coefficients come straight from JUCE's makeLowPass with Q 1.2, and each
        // channel's filter must match them element by element.
        const auto expected = juce::dsp::IIR::Coefficients<float>::makeLowPass (rate, cutoff, 1.2f);

        for (const auto& f : engine.filters)
        {
            ASSERT_EQ (f.coefficients->coefficients.size(), expected->coefficients.size());

            for (int i = 0; i < expected->coefficients.size(); ++i)
                EXPECT_EQ (f.coefficients->coefficients[i], expected->coefficients[i]) << rate << " " << cutoff;
        }
    }
}

TEST (ReverseEngine, FilterStaysBoundedAtEverySampleRate)
{
    for (const auto rate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 40000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        // Cutoffs include half the rate and values above it at low rates, such as 20000 Hz at 8000
        // Hz. The output only has to stay finite and below 8.
        for (const auto cutoff : { 20000.0f, (float) rate * 0.5f, 3999.0f, 20.0f })
        {
            ReverseEngine engine;
            prepareWith (engine, rate, 2, 20.0f, 13.0f, 0.0f, 120.0f);
            engine.filter = cutoff;

            // One second of uniform noise in [-1, 1) per channel, from a fixed seed so runs
            // repeat.
            std::vector<std::vector<float>> input (2, std::vector<float> ((size_t) rate));
            juce::Random random (7);

            for (auto& channel : input)
                for (auto& s : channel)
                    s = random.nextFloat() * 2.0f - 1.0f;

            const auto output = runEngine (engine, input, 512, 120.0f);
            float peak = 0.0f;

            for (const auto& channel : output)
                for (const auto s : channel)
                    peak = std::isfinite (s) ? juce::jmax (peak, std::abs (s)) : 1.0e30f;

            EXPECT_LT (peak, 8.0f) << "rate " << rate << " cutoff " << cutoff;
        }
    }
}
