#pragma once

#include "processor/PluginProcessor.h"
#include "support/JuceTestSupport.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <random>
#include <vector>

namespace ferrowen::bench
{
    // The block sizes and sample rates every processBlock case and floor is run at.
    inline const std::vector<int64_t> sampleRates { 44100, 48000, 96000 };
    inline const std::vector<int64_t> channelCounts { 1, 2 };
    inline const std::vector<int64_t> blockSizes { 32, 64, 128, 512, 2048 };

    // The engine's low-pass at its default "filter" setting, held below half
    // the sample rate exactly as the engine holds it.
    inline float defaultCutoff (double sampleRate)
    {
        return juce::jmin (20000.0f, static_cast<float> (sampleRate) * ReverseEngine::maximumCutoffRatio);
    }

    // Input for every block without copying it in inside the timed loop: a
    // ring of noise is handed out block by block and processed in place, as a
    // host's buffer would be, so each pass over the ring processes the output
    // of the pass before. That feedback grows by at most the low-pass's
    // resonance (about 1.3 per pass), so after a number of passes that keeps
    // every sample far from overflow the ring is restored from a pristine
    // copy, with the timer paused. Pausing costs more than a microsecond, so
    // it must stay rare next to the blocks it interrupts.
    class NoiseRing
    {
    public:
        NoiseRing (int channels, int blockSize, int samplesPerChannel = 1 << 16)
            : pristine (channels, samplesPerChannel), ring (channels, samplesPerChannel)
        {
            std::mt19937 random (1234u + (unsigned) channels);
            std::uniform_real_distribution<float> amplitude (-0.5f, 0.5f);

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < samplesPerChannel; ++i)
                    pristine.setSample (ch, i, amplitude (random));

            ring.makeCopyOf (pristine);

            // Blocks of no samples still get many windows, so that passes
            // over the ring are not counted at every call.
            const auto windows = samplesPerChannel / juce::jmax (1, blockSize);

            for (int w = 0; w < windows; ++w)
                blocks.emplace_back (ring.getArrayOfWritePointers(), channels, w * blockSize, blockSize);
        }

        juce::AudioBuffer<float>& next (benchmark::State& state)
        {
            if (nextBlock == blocks.size() && startNextPass())
            {
                state.PauseTiming();
                restore();
                state.ResumeTiming();
            }

            return blocks[nextBlock++];
        }

        // For set-up outside the timed loop.
        juce::AudioBuffer<float>& nextUntimed()
        {
            if (nextBlock == blocks.size() && startNextPass())
                restore();

            return blocks[nextBlock++];
        }

    private:
        static constexpr int passesBetweenRestores = 32;   // 1.3^32 is about 4500

        // Whether the ring is due to be restored.
        bool startNextPass()
        {
            nextBlock = 0;
            return ++passes % passesBetweenRestores == 0;
        }

        void restore()
        {
            for (int ch = 0; ch < ring.getNumChannels(); ++ch)
                ring.copyFrom (ch, 0, pristine, ch, 0, pristine.getNumSamples());
        }

        juce::AudioBuffer<float> pristine;
        juce::AudioBuffer<float> ring;
        std::vector<juce::AudioBuffer<float>> blocks;   // each refers to its window of the ring
        size_t nextBlock = 0;
        int passes = 0;
    };

    // A processor as a host drives it: buses set, play head installed, prepared.
    struct HostedProcessor
    {
        HostedProcessor (double sampleRate, int blockSize, int channels)
        {
            const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (set);
            layout.outputBuses.add (set);
            processor.setBusesLayout (layout);
            processor.setPlayConfigDetails (channels, channels, sampleRate, blockSize);
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (sampleRate, blockSize);
        }

        void setParameter (const juce::String& id, float value)
        {
            auto* parameter = processor.parameters.getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }

        void process (juce::AudioBuffer<float>& block)
        {
            processor.processBlock (block, midi);
        }

        // Runs a stretch of audio untimed, so the slices are full when timing starts.
        void warmUp (NoiseRing& input, double sampleRate, int blockSize)
        {
            const auto blocks = blockSize > 0 ? (int) (sampleRate * 1.5) / blockSize : 1;

            for (int b = 0; b < blocks; ++b)
                process (input.nextUntimed());
        }

        MGFerrowenReverseEffectAudioProcessor processor;
        ferrowen::test::FakePlayHead playHead;
        juce::MidiBuffer midi;
    };

    // An extra statistic over the repetitions of a case, "min", which the
    // summary reads: other work on a shared machine only ever adds time.
    inline double fastestOf (const std::vector<double>& values)
    {
        return values.empty() ? 0.0 : *std::min_element (values.begin(), values.end());
    }

    // Reports time per channel-sample next to the time per block.
    inline void countChannelSamples (benchmark::State& state, int channels, int blockSize)
    {
        if (channels * blockSize == 0)
            return;

        state.counters["per_channel_sample"] = benchmark::Counter ((double) channels * blockSize,
                                                                   benchmark::Counter::kIsIterationInvariantRate
                                                                       | benchmark::Counter::kInvert);
    }
}
