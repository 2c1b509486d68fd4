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
// editors and state loads do. The tempo falls well below what the slice
// reserve holds for the longest divisions, so the slices also grow on the
// audio thread and give their memory back at the next preparation.
// Run under ThreadSanitizer: any data race fails the run.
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

    auto changer = [&] (unsigned seed, std::initializer_list<const juce::String*> ids)
    {
        return std::thread ([&, seed, ids = std::vector<const juce::String*> (ids)]
        {
            juce::Random random ((juce::int64) seed);

            while (racing.load())
            {
                for (auto* id : ids)
                    processor.parameters.getParameter (*id)->setValueNotifyingHost (random.nextFloat());

                waitForBlocks (random.nextInt (8));
            }
        });
    };

    std::vector<std::thread> others;
    others.push_back (changer (1, { &timeFreeId, &timeBpmId }));
    others.push_back (changer (2, { &syncId, &filterId }));
    others.push_back (changer (3, { &mixId, &timeFreeId }));

    others.emplace_back ([&]
    {
        juce::Random random (4);

        while (racing.load())
        {
            playHead.tempo = 20.0 + 280.0 * random.nextDouble();
            waitForBlocks (random.nextInt (8));
        }
    });

    others.emplace_back ([&]
    {
        while (racing.load())
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            processor.setStateInformation (state.getData(), (int) state.getSize());
            waitForBlocks (16);
        }
    });

    others.emplace_back ([&]
    {
        for (int n = 0; racing.load(); ++n)
        {
            processor.prepareToPlay (n % 2 == 0 ? 44100.0 : 48000.0, 64);
            std::this_thread::sleep_for (std::chrono::milliseconds (40));
        }
    });

    std::this_thread::sleep_for (std::chrono::seconds (1));
    racing = false;

    for (auto& t : others)
        t.join();

    // Whatever the race left behind, two bars at 30 BPM outgrow the reserve
    // once the audio thread has played on for a while.
    processor.parameters.getParameter (syncId)->setValueNotifyingHost (1.0f);
    processor.parameters.getParameter (timeBpmId)->setValueNotifyingHost (1.0f);
    playHead.tempo = 30.0;
    waitForBlocks (100);

    running = false;
    audio.join();

    EXPECT_GT (processor.reverseEngine.sliceCapacitySamples(), reserve);
}
