// processBlock against the callback's steps done plainly: the reference engine
// run on a copy of every block and mixed sample by sample, (1 - m) x dry +
// m x wet, whether the transport plays or not. Covers the stopped path, which
// mixes the block with itself instead of copying it first.

#include "ReferenceReverseEngine.h"
#include "support/TestHelpers.h"

#include "processor/ParameterIds.h"

#include <cstring>
#include <random>

namespace
{
    using namespace ferrowen::test;

    struct CallbackSession
    {
        double sampleRate;
        int channels;
        int blockSize;
    };

    void PrintTo (const CallbackSession& session, std::ostream* out)
    {
        *out << session.sampleRate << " Hz, " << session.channels << " channels, blocks up to " << session.blockSize;
    }

    class ProcessorDifferential : public ::testing::TestWithParam<CallbackSession> {};

    // The parameter handler: all five fields copied, with a restart after each
    // of the three that decide the slice length.
    void copyParameters (MGFerrowenReverseEffectAudioProcessor& processor, ReferenceReverseEngine& engine)
    {
        engine.timeFree = parameterValue (processor, timeFreeId);
        engine.updateLength();
        engine.timeBpm = parameterValue (processor, timeBpmId);
        engine.updateLength();
        engine.sync = parameterValue (processor, syncId);
        engine.updateLength();
        engine.filter = parameterValue (processor, filterId);
        engine.mix = parameterValue (processor, mixId);
    }
}

TEST_P (ProcessorDifferential, MatchesTheReferenceEngineAndMixBitForBit)
{
    const auto session = GetParam();
    PreparedProcessor host (session.sampleRate, session.blockSize, session.channels);

    ReferenceReverseEngine reference;
    reference.prepare ({ session.sampleRate, (juce::uint32) session.blockSize, (juce::uint32) session.channels });
    copyParameters (host.processor, reference);

    std::mt19937 random (77u + (unsigned) session.channels);
    auto chance = [&] (double p) { return std::bernoulli_distribution (p) (random); };
    auto between = [&] (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); };

    const juce::String* ids[] { &timeFreeId, &timeBpmId, &syncId, &filterId, &mixId };
    const std::pair<float, float> ranges[] { { 20.0f, 300.0f }, { 0.0f, 13.0f }, { 0.0f, 1.0f }, { 20.0f, 20000.0f }, { 0.0f, 100.0f } };

    for (int blockIndex = 0; blockIndex < 1500; ++blockIndex)
    {
        // Only real changes: setting a parameter to the value it has calls no listener.
        auto changed = false;

        if (chance (0.05))
        {
            const auto which = std::uniform_int_distribution<size_t> (0, 4) (random);
            auto* parameter = host.processor.parameters.getParameter (*ids[which]);
            auto value = between (ranges[which].first, ranges[which].second);

            if (ids[which] == &syncId)
                value = value < 0.5f ? 0.0f : 1.0f;

            if (parameter->convertFrom0to1 (parameter->convertTo0to1 (value)) != parameterValue (host.processor, *ids[which]))
            {
                setParameter (host.processor, *ids[which], value);
                changed = true;
            }
        }

        // Now and then a host that reports a negative tempo: the slice then keeps
        // a length the handler's restarts leave, which depends on their order.
        if (chance (0.02))
            host.playHead.bpm = (double) (chance (0.2) ? between (-200.0f, -1.0f) : between (60.0f, 400.0f));

        if (chance (host.playHead.isPlaying ? 0.03 : 0.2))
            host.playHead.isPlaying = ! host.playHead.isPlaying;

        const auto blockSize = std::uniform_int_distribution<int> (0, session.blockSize) (random);
        auto block = noiseBlock (session.channels, blockSize, (unsigned) blockIndex);

        // The reference, with the denormal modes processBlock sets.
        juce::AudioBuffer<float> expected (block);
        {
            juce::ScopedNoDenormals noDenormals;

            if (changed)
                copyParameters (host.processor, reference);

            juce::AudioBuffer<float> wet (block);
            reference.process (wet, (float) *host.playHead.bpm, host.playHead.isPlaying);

            const auto m = reference.mix / 100.0f;

            for (int ch = 0; ch < session.channels; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    expected.setSample (ch, i, (1.0f - m) * block.getSample (ch, i) + m * wet.getSample (ch, i));
        }

        host.process (block);

        ASSERT_TRUE (buffersEqual (expected, block))
            << "block " << blockIndex << " (" << blockSize << " samples, "
            << (host.playHead.isPlaying ? "playing" : "stopped") << ", mix " << reference.mix << ")";
    }
}

INSTANTIATE_TEST_SUITE_P (Sessions, ProcessorDifferential, ::testing::Values (
    CallbackSession { 44100.0, 2, 512 },
    CallbackSession { 48000.0, 1, 256 },
    CallbackSession { 96000.0, 2, 2048 }));
