#include "support/TestHelpers.h"

#include "processor/ParameterIds.h"

#include <atomic>
#include <thread>

using namespace ferrowen::test;

namespace
{
    // A transport that plays at a tempo another thread moves while blocks run,
    // as tempo automation does.
    class MovingTempoPlayHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (tempo.load());
            info.setIsPlaying (true);
            return info;
        }

        std::atomic<double> tempo { 120.0 };
    };
}

// One thread processes blocks while others change every parameter, move the
// host's tempo, save and restore the state and prepare again, as hosts,
// editors and state loads do. The divisions stay among the longest and the
// tempo below 120 BPM, where the slices outgrow the reserve: they grow on the
// audio thread after nearly every preparation, which gives the grown memory
// back. Run under ThreadSanitizer: any data race fails the run.
TEST (ParameterStress, ChangesFromOtherThreadsNeverRaceTheAudioThread)
{
    PreparedProcessor prepared (48000.0, 64);
    auto& processor = prepared.processor;
    MovingTempoPlayHead playHead;
    processor.setPlayHead (&playHead);
    const auto reserve = processor.reverseEngine.sliceCapacitySamples();
    std::atomic<bool> running { true };
    std::atomic<bool> racing { true };
    std::atomic<long> blocks { 0 };

    std::thread audio ([&]
    {
        juce::MidiBuffer midi;
        auto block = noiseBlock (2, 64, 1);

        while (running.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 64; ++i)
                    block.setSample (ch, i, 0.25f * std::sin ((float) (blocks.load() * 64 + i) * 0.01f));

            processor.processBlock (block, midi);
            blocks.fetch_add (1);
        }
    });

    // Changes land a few blocks apart, so that slices also get to play.
    auto waitForBlocks = [&] (long count)
    {
        for (const auto target = blocks.load() + count; blocks.load() < target && running.load();)
            std::this_thread::yield();
    };

    auto setParameter = [&] (const juce::String& id, float value)
    {
        processor.parameters.getParameter (id)->setValueNotifyingHost (value);
    };

    setParameter (syncId, 1.0f);
    setParameter (timeBpmId, 1.0f);

    std::vector<std::thread> others;

    auto changer = [&] (unsigned seed, auto&& change)
    {
        others.emplace_back ([&, seed, change]
        {
            juce::Random random ((juce::int64) seed);

            while (racing.load())
            {
                change (random);
                waitForBlocks (random.nextInt (8));
            }
        });
    };

    changer (1, [&] (juce::Random& random)
    {
        setParameter (timeFreeId, random.nextFloat());
        setParameter (filterId, random.nextFloat());
    });

    changer (2, [&] (juce::Random& random)
    {
        setParameter (mixId, random.nextFloat());
        setParameter (timeFreeId, random.nextFloat());
    });

    // The four longest divisions, and sync mostly on.
    changer (3, [&] (juce::Random& random)
    {
        setParameter (timeBpmId, (16.0f + (float) random.nextInt (4)) / 19.0f);
        setParameter (syncId, random.nextInt (8) == 0 ? 0.0f : 1.0f);
    });

    changer (4, [&] (juce::Random& random)
    {
        playHead.tempo = 20.0 + 100.0 * random.nextDouble();
    });

    changer (5, [&] (juce::Random&)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        processor.setStateInformation (state.getData(), (int) state.getSize());
    });

    // A set number of preparations, each followed by blocks in which the
    // slices grow again, however slowly the machine runs.
    std::thread preparation ([&]
    {
        for (int n = 0; n < 8; ++n)
        {
            processor.prepareToPlay (n % 2 == 0 ? 44100.0 : 48000.0, 64);
            waitForBlocks (200);
        }
    });

    preparation.join();
    racing = false;

    for (auto& t : others)
        t.join();

    // Whatever the race left behind, two bars at 30 BPM outgrow the reserve
    // once the audio thread has played on for a while.
    setParameter (syncId, 1.0f);
    setParameter (timeBpmId, 1.0f);
    playHead.tempo = 30.0;
    waitForBlocks (100);

    running = false;
    audio.join();

    EXPECT_GT (processor.reverseEngine.sliceCapacitySamples(), reserve);
}
