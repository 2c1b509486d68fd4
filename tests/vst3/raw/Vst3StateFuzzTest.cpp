#include "ChunkedStream.h"
#include "FuzzSettings.h"
#include "StateHosting.h"
#include "Watchdog.h"

#include "support/StateMutations.h"

#include <iostream>
#include <sstream>

namespace ferrowen::test
{
    using namespace Steinberg;

    namespace
    {
        // Enough rounds that a fault hitting 3 % of plain byte mutations (the
        // damaged trailer that crashed JUCE's client) turns up in every run;
        // FERROWEN_STATE_FUZZ_ROUNDS and FERROWEN_STATE_FUZZ_SEED run others.
        constexpr int defaultRounds = 10000;
        constexpr unsigned defaultSeed = 20250113;

        const char* const strategyNames[] { "bytes", "XML", "trailer size", "cut or joined", "private data" };

        // A saved state changed in one to three ways, each picked at random.
        std::vector<char> mutated (std::vector<char> state, std::mt19937& random, std::vector<int>& strategies)
        {
            using namespace mutations;

            for (auto steps = 1 + pick (random, 2); steps > 0; --steps)
            {
                const auto strategy = static_cast<int> (pick (random, 4));
                strategies.push_back (strategy);

                switch (strategy)
                {
                    case 0:
                        state = mutateBytes (std::move (state), random);
                        break;

                    case 1:
                        state = mutateXml (std::move (state), random);
                        break;

                    case 2:
                    {
                        if (state.size() < trailerMarkerSize + 8)
                            break;

                        const auto size = static_cast<std::uint64_t> (state.size());
                        const std::uint64_t sizes[] { 0x7fffffff, size - 31, size - 30, size, privateSizeOf (state) + 1,
                                                      privateSizeOf (state) - 1, std::uint64_t (1) << 63, 0,
                                                      std::uniform_int_distribution<std::uint64_t>() (random) };
                        state = withPrivateSize (std::move (state), sizes[pick (random, std::size (sizes) - 1)]);
                        break;
                    }

                    case 3:
                    {
                        const auto copy = state;
                        const auto at = pick (random, state.size());

                        if (pick (random, 1) == 0)
                            state.resize (at);
                        else
                            state.insert (state.begin() + static_cast<long> (at), copy.begin(), copy.end());

                        break;
                    }

                    default: // bytes of the private data only, or a count in JUCE's form of the largest int
                    {
                        if (state.size() < trailerMarkerSize + 8 || privateSizeOf (state) > privateSizeFieldOffset (state))
                            break;

                        const auto start = static_cast<size_t> (privateSizeFieldOffset (state) - privateSizeOf (state));
                        const auto end = privateSizeFieldOffset (state);
                        const char largestCount[] { 0x04, -1, -1, -1, 0x7f };

                        if (end - start >= std::size (largestCount) && pick (random, 1) == 0)
                            std::copy (std::begin (largestCount), std::end (largestCount),
                                       state.begin() + static_cast<long> (start + pick (random, end - start - std::size (largestCount))));
                        else
                            for (auto n = 1 + pick (random, 3); n > 0 && end > start; --n)
                                state[start + pick (random, end - start - 1)] = anyByte (random);

                        break;
                    }
                }
            }

            return state;
        }

        // How the host hands the state over: whole, or piecemeal (the chunk
        // sizes that lost JUCE's client the state), with or without a size.
        struct Delivery
        {
            const char* name;
            int chunkSize;
            bool offersSize;
        };

        const Delivery deliveries[] {
            { "whole, unsized", 1 << 20, false },
            { "1-byte chunks, sized", 1, true },
            { "100-byte chunks, sized", 100, true },
            { "random chunks, unsized", 0, false },
        };

        // The states that crashed JUCE's client: a trailer whose private data
        // would start before the state does.
        bool hasTrailerThatDoesNotFit (const std::vector<char>& state)
        {
            return state.size() >= trailerMarkerSize + 8
                && std::string (state.end() - trailerMarkerSize, state.end()) == "JUCEPrivateData"
                && privateSizeOf (state) + 31 > state.size();
        }

        std::string describe (unsigned seed, int round, const std::vector<int>& strategies, const Delivery& delivery, size_t size)
        {
            std::ostringstream text;
            text << "seed " << seed << ", round " << round << " (";

            for (auto strategy : strategies)
                text << strategyNames[strategy] << ", ";

            text << delivery.name << ", " << size << " bytes)";
            return text.str();
        }
    }

    // A real saved state, mutated in many ways, loaded through the raw VST3
    // interfaces as hosts load it. Every load must return within the watchdog's
    // limit and leave the instance processing finite audio. Each parameter is
    // either restored or unchanged: restored alike by an instance that held
    // other values and took the whole stream at once, and unchanged only where
    // that instance did not restore it either. What the instance saves is what
    // it plays: an instance holding other values that restores the save plays
    // the same values and saves the same bytes.
    TEST_F (RawHostTest, MutatedStatesLoadSafelyAndSaveWhatTheyPlay)
    {
        const auto seed = static_cast<unsigned> (fromEnvironment ("FERROWEN_STATE_FUZZ_SEED", defaultSeed));
        const auto rounds = fromEnvironment ("FERROWEN_STATE_FUZZ_ROUNDS", defaultRounds);

        HostedPlugin saver (*factory), target (*factory), checker (*factory);
        ASSERT_TRUE (saver.isReady() && target.isReady() && checker.isReady());

        setHostValues (saver, { 0.5, 3.0 / 19.0, 0.0, 0.25, 0.4, 1.0 });
        const auto savedState = saver.saveState();

        setHostValues (target, { 0.3, 10.0 / 19.0, 1.0, 0.6, 0.7, 0.0 });
        const auto targetState = target.saveState();
        target.restoreState (targetState);
        const auto targetValues = hostValues (target);

        const auto checkerState = checker.saveState();
        checker.restoreState (checkerState);
        const auto checkerValues = hostValues (checker);

        ASSERT_TRUE (startPlaying (target));
        TestSignal noise (1);

        Watchdog watchdog (fuzzRoundLimit);
        std::mt19937 random (seed);
        int trailersThatDoNotFit = 0, restoredRounds = 0, unchangedRounds = 0;

        for (int round = 0; round < rounds; ++round)
        {
            std::vector<int> strategies;
            const auto state = mutated (savedState, random, strategies);
            const auto& delivery = deliveries[round % std::size (deliveries)];
            const auto description = describe (seed, round, strategies, delivery, state.size());
            SCOPED_TRACE (description);
            watchdog.start (description);

            target.restoreState (targetState);
            ChunkedStream stream (state, delivery.chunkSize, delivery.offersSize);
            const auto result = target.restoreState (stream, state);
            ASSERT_TRUE (result == kResultTrue || (result == kResultFalse && state.empty())) << result;
            ASSERT_TRUE (playsFiniteAudio (target, noise, 128));
            ASSERT_TRUE (playsFiniteAudio (target, noise, 128));

            checker.restoreState (checkerState);
            checker.restoreState (state);
            const auto restored = hostValues (target);
            const auto reference = hostValues (checker);

            for (size_t i = 0; i < restored.size(); ++i)
            {
                if (reference[i] != checkerValues[i])
                    ASSERT_EQ (restored[i], reference[i]) << "parameter " << i << " restored otherwise";
                else
                    ASSERT_TRUE (restored[i] == reference[i] || restored[i] == targetValues[i]) << "parameter " << i;
            }

            trailersThatDoNotFit += hasTrailerThatDoesNotFit (state) ? 1 : 0;
            (restored == targetValues ? unchangedRounds : restoredRounds)++;

            // The checker first holds other values throughout, so that restoring
            // the save changes every parameter and JUCE writes each value it
            // then holds into its own save.
            const auto save = target.saveState();
            setHostValues (checker, otherThan (restored));
            checker.restoreState (save);
            ASSERT_EQ (hostValues (checker), restored) << "the save plays other values";
            ASSERT_EQ (checker.saveState(), save) << "the save holds other values than it plays";

            watchdog.stop();
        }

        std::cout << rounds << " states: " << trailersThatDoNotFit << " with a trailer that does not fit, "
                  << restoredRounds << " restored, " << unchangedRounds << " changing nothing\n";

        // Each kind must have turned up for the run to mean anything.
        EXPECT_GT (trailersThatDoNotFit, rounds / 50);
        EXPECT_GT (restoredRounds, rounds / 10);
        EXPECT_GT (unchangedRounds, rounds / 10);
    }
}
