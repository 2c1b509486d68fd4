// The optimised ReverseEngine::process against the sample-by-sample reference:
// long random sessions of signal, parameter changes, tempo changes, blocks of
// 0 to 4096 samples, stopped and playing stretches, re-preparation, mono,
// stereo and more channels. Every output sample must match to the bit.

#include "ReferenceReverseEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace
{
    using ferrowen::test::ReferenceReverseEngine;

    // One parameterised run: the engines' rate and channel count, whether denormals are flushed
    // for the whole run, and how many samples of blocks to push.
    struct Session
    {
        double sampleRate;
        int channels;
        // When true the test body holds a juce::ScopedNoDenormals for every block, so both engines
        // run under the same flush-to-zero setting.
        bool flushDenormals;
        // The loop stops once the summed block sizes reach it, so the last block can overshoot it
        // by less than 4096 samples.
        int totalSamples;
    };

    // Rates from where the fade vanishes (50 Hz: 0 samples; 150 Hz: 1 sample)
    // through short slices that fall below one or two fades (8 kHz) to the
    // rates of real sessions.
    const Session sessions[] = {
        { 44100.0, 2, true, 3000000 },  { 48000.0, 2, false, 3000000 }, { 96000.0, 2, true, 3000000 },
        { 44100.0, 1, false, 2000000 }, { 48000.0, 1, true, 2000000 },  { 22050.0, 2, false, 1500000 },
        { 8000.0, 2, true, 600000 },    { 8000.0, 1, false, 600000 },   { 150.0, 2, false, 400000 },
        { 50.0, 2, true, 400000 },      { 48000.0, 3, false, 600000 },  { 44100.0, 4, true, 400000 },
    };

    // Everything that decides the next block, drawn from one seeded generator.
    class SessionScript
    {
    public:
        // A session's seed replays the same draws only if they are made in the same order; adding
        // or moving any call changes every later block.
        explicit SessionScript (unsigned seed) : random (seed) {}

        // Each call builds a fresh distribution and consumes from the one generator; the int
        // overload is inclusive at both ends, the float one half-open.
        bool chance (double p) { return std::bernoulli_distribution (p) (random); }
        int between (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); }
        float between (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); }

        // Six equally likely cases, the default taking two of them, so 32 to 1024 comes a third of
        // the time; zero can come from cases 0 and 2, and case 1 gives powers of two from 1 to
        // 4096.
        int blockSize()
        {
            switch (between (0, 5))
            {
                case 0:  return between (0, 4096);
                case 1:  return 1 << between (0, 12);
                case 2:  return between (0, 3);
                case 3:  return between (1, 64);
                default: return between (32, 1024);
            }
        }

        // Of 20 cases: 2 nudge the tempo, 1 gives a tiny tempo, 1 a negative one, 5 a fast one and
        // 11 a usual one; after a tiny or negative tempo a nudge resets to 120, otherwise 120
        // becomes 120.004.
        float tempo (float current)
        {
            switch (between (0, 19))
            {
                case 0:  case 1:  return current >= 20.0f ? current + 0.004f : 120.0f;   // often the same hundredth: no restart
                case 2:  return 1.0e-7f;                                                // a slice too long to hold
                case 3:  return between (-50.0f, 0.0f);                                 // a host reporting nonsense
                case 4:  case 5:  case 6:  case 7:  case 8:  return between (240.0f, 999.0f);   // slices near or below two fades
                default: return between (60.0f, 240.0f);
            }
        }

        // One draw of length picks both times, so short free times and short divisions come
        // together: 0 to 4 gives 20 to 100 ms, 5 to 8 gives 100 to 500, 9 gives 500 to 2000.
        void changeParameters (ReverseEngine& engine)
        {
            const auto length = between (0, 9);
            engine.timeFree = (float) (length < 5 ? between (20, 100) : length < 9 ? between (100, 500) : between (500, 2000));
            engine.timeBpm = (float) (length < 4 ? between (0, 5) : length < 8 ? between (6, 13) : between (14, 19));
            engine.sync = chance (0.5) ? 1.0f : 0.0f;
            // Uniform in the logarithm, so 20 to 200, 200 to 2000 and 2000 to 20000 Hz are equally
            // likely.
            engine.filter = std::exp (between (std::log (20.0f), std::log (20000.0f)));
            engine.mix = between (0.0f, 100.0f);
        }

        // The kind and level are drawn once per block; case 1 draws per sample, so how many draws
        // a block uses depends on its size and channels.
        void fill (juce::AudioBuffer<float>& block)
        {
            const auto kind = between (0, 4);
            const auto level = between (0.0f, 2.0f);

            for (int ch = 0; ch < block.getNumChannels(); ++ch)
            {
                auto* samples = block.getWritePointer (ch);

                for (int i = 0; i < block.getNumSamples(); ++i)
                {
                    switch (kind)
                    {
                        case 0:  samples[i] = 0.0f; break;
                        case 1:  samples[i] = chance (0.01) ? level : 0.0f; break;
                        // Channel ch runs at ch + 1 times the base frequency, and phase keeps the
                        // sine continuous from block to block.
                        case 2:  samples[i] = level * std::sin (0.01f * (float) (phase + i) * (float) (ch + 1)); break;
                        case 3:  samples[i] = between (-1.0e-38f, 1.0e-38f); break;   // around the denormal range
                        default: samples[i] = between (-level, level); break;
                    }
                }
            }

            // Never reset, not even on re-preparation.
            phase += block.getNumSamples();
        }

    private:
        std::mt19937 random;
        int phase = 0;
    };

    // The first sample at which a result differs from what the reference
    // holds, compared bit for bit; sampleAt gives the result's sample.
    template <typename SampleAt>
    std::optional<std::string> firstDifference (const juce::AudioBuffer<float>& expected, int channels, int samples,
                                                SampleAt&& sampleAt, const char* what)
    {
        std::ostringstream difference;

        // Sizes are checked first so the loop below never reads past the reference buffer.
        if (expected.getNumChannels() != channels || expected.getNumSamples() != samples)
        {
            difference << what << ": size " << channels << "x" << samples
                       << ", expected " << expected.getNumChannels() << "x" << expected.getNumSamples();
            return difference.str();
        }

        for (int ch = 0; ch < channels; ++ch)
        {
            for (int i = 0; i < samples; ++i)
            {
                const auto e = expected.getSample (ch, i);
                const auto a = sampleAt (ch, i);

                // Comparing bits, unlike ==, tells 0.0f from -0.0f and counts a NaN equal only to
                // the same bit pattern.
                if (std::memcmp (&e, &a, sizeof (float)) != 0)
                {
                    // Nine significant digits tell any two floats apart in the message.
                    difference.precision (9);
                    difference << what << ": channel " << ch << ", sample " << i << ": " << a << ", expected " << e;
                    return difference.str();
                }
            }
        }

        return std::nullopt;
    }

    std::optional<std::string> firstDifference (const juce::AudioBuffer<float>& expected, const juce::AudioBuffer<float>& actual, const char* what)
    {
        return firstDifference (expected, actual.getNumChannels(), actual.getNumSamples(),
                                [&] (int ch, int i) { return actual.getSample (ch, i); }, what);
    }

    // The engine's slices as its output will see them, against the reference's
    // buffers, which hold exactly that.
    std::optional<std::string> firstSliceDifference (const ReferenceReverseEngine& reference, const ReverseEngine& engine)
    {
        // Sizes are taken from the engine's buffers but samples only through recordedSample and
        // playedSample; the record buffer is checked first and its difference, if any, returned.
        if (const auto difference = firstDifference (reference.recordBuffer, engine.recordBuffer.getNumChannels(), engine.recordBuffer.getNumSamples(),
                                                     [&] (int ch, int i) { return engine.recordedSample (ch, i); }, "record buffer"))
            return difference;

        return firstDifference (reference.playbackBuffer, engine.playbackBuffer.getNumChannels(), engine.playbackBuffer.getNumSamples(),
                                [&] (int ch, int i) { return engine.playedSample (ch, i); }, "playback buffer");
    }

    // The parameter is an index into sessions.
    class ReverseEngineDifferential : public ::testing::TestWithParam<int> {};
}

TEST_P (ReverseEngineDifferential, MatchesTheSampleBySampleAlgorithmBitForBit)
{
    // Seed 1000 plus the session index.
    const auto& session = sessions[(size_t) GetParam()];
    SessionScript script (1000u + (unsigned) GetParam());

    // Lives until the end of the test body, covering every block; emplaced only for flushing
    // sessions.
    std::optional<juce::ScopedNoDenormals> noDenormals;

    if (session.flushDenormals)
        noDenormals.emplace();

    ReverseEngine optimised;
    ReferenceReverseEngine reference;

    // Parameters are always drawn into the optimised engine and then copied, so both get identical
    // values from one set of draws.
    auto copyParameters = [&]
    {
        reference.timeFree = optimised.timeFree;
        reference.timeBpm = optimised.timeBpm;
        reference.sync = optimised.sync;
        reference.filter = optimised.filter;
        reference.mix = optimised.mix;
    };

    auto prepareBoth = [&] (bool thenUpdateLength)
    {
        // The prepared maximum block size is drawn from 1 to 4096 independently of the later block
        // sizes, so blocks longer than prepared occur.
        const juce::dsp::ProcessSpec spec { session.sampleRate, (juce::uint32) script.between (1, 4096), (juce::uint32) session.channels };
        optimised.prepare (spec);
        reference.prepare (spec);

        script.changeParameters (optimised);
        copyParameters();

        // With false, both engines keep the length state left from before the prepare.
        if (thenUpdateLength)
        {
            optimised.updateLength();
            reference.updateLength();
        }
    };

    prepareBoth (true);

    // The session starts playing at 120 BPM.
    auto tempo = 120.0f;
    auto playing = true;
    int blockIndex = 0;

    for (int done = 0; done < session.totalSamples; ++blockIndex)
    {
        if (script.chance (0.002))
            prepareBoth (script.chance (0.9));   // now and then without the length update a host would trigger

        if (script.chance (0.03))
        {
            script.changeParameters (optimised);
            copyParameters();

            optimised.updateLength();
            reference.updateLength();
        }

        if (script.chance (0.02))
            tempo = script.tempo (tempo);

        // Stopping has a 1% chance per playing block and starting a 20% chance per stopped one, so
        // playing stretches average about 100 blocks and stopped ones about 5.
        if (script.chance (playing ? 0.01 : 0.2))
            playing = ! playing;

        // Mostly the prepared layout; sometimes fewer channels, rarely more than
        // the engine can address.
        auto channels = session.channels;

        if (script.chance (0.05))
            channels = script.between (0, session.channels + (script.chance (0.2) ? 1 : 0));

        const auto blockSize = script.blockSize();
        juce::AudioBuffer<float> input (channels, blockSize);
        script.fill (input);

        // Both engines process their own copy of the same input in place.
        juce::AudioBuffer<float> expected (input), actual (input);
        reference.process (expected, tempo, playing);
        optimised.process (actual, tempo, playing);
        done += blockSize;

        // Built only for a failure message; the slice and fade come from the reference after this
        // block.
        const auto where = [&]
        {
            std::ostringstream text;
            text << "block " << blockIndex << " (" << channels << "x" << blockSize << ", tempo " << tempo
                 << (playing ? ", playing" : ", stopped") << ", slice " << reference.recordBuffer.getNumSamples()
                 << ", fade " << reference.fadeSamples << ")";
            return text.str();
        };

        // FAIL returns from the test body, so the first mismatching block ends the session.
        if (const auto difference = firstDifference (expected, actual, "output"))
            FAIL() << *difference << " in " << where();

        // Both engines must also agree on their write position and tempo after every block.
        ASSERT_EQ (optimised.writePosition, reference.writePosition) << where();
        ASSERT_EQ (optimised.bpm, reference.bpm) << where();

        // The slices themselves, now and then: the next blocks are played from them.
        if (blockIndex % 97 == 0)
            if (const auto difference = firstSliceDifference (reference, optimised))
                FAIL() << *difference << " after " << where();
    }
}

// One instance per entry of sessions, indices 0 to 11.
INSTANTIATE_TEST_SUITE_P (Sessions, ReverseEngineDifferential, ::testing::Range (0, (int) std::size (sessions)));
