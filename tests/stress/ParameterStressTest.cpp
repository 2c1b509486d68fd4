#include "support/TestHelpers.h"

#include "processor/ParameterIds.h"

#include <atomic>
#include <thread>

using namespace ferrowen::test;

// One thread processes blocks while others change every parameter, save and
// restore the state and prepare again, as hosts, editors and state loads do.
// Run under ThreadSanitizer: any data race fails the run.
TEST (ParameterStress, ChangesFromOtherThreadsNeverRaceTheAudioThread)
{
    PreparedProcessor prepared (48000.0, 64);
    auto& processor = prepared.processor;
    std::atomic<bool> running { true };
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

    auto changer = [&] (unsigned seed, std::initializer_list<const juce::String*> ids)
    {
        return std::thread ([&, seed, ids = std::vector<const juce::String*> (ids)]
        {
            juce::Random random ((juce::int64) seed);

            for (int n = 0; n < 3000 && running.load(); ++n)
                for (auto* id : ids)
                    processor.parameters.getParameter (*id)->setValueNotifyingHost (random.nextFloat());
        });
    };

    std::vector<std::thread> others;
    others.push_back (changer (1, { &timeFreeId, &timeBpmId }));
    others.push_back (changer (2, { &syncId, &filterId }));
    others.push_back (changer (3, { &mixId, &timeFreeId }));

    others.emplace_back ([&]
    {
        for (int n = 0; n < 300 && running.load(); ++n)
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            processor.setStateInformation (state.getData(), (int) state.getSize());
        }
    });

    others.emplace_back ([&]
    {
        for (int n = 0; n < 20 && running.load(); ++n)
        {
            processor.prepareToPlay (n % 2 == 0 ? 44100.0 : 48000.0, 64);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    for (auto& t : others)
        t.join();

    running = false;
    audio.join();

    EXPECT_GT (blocks.load(), 0);
}
