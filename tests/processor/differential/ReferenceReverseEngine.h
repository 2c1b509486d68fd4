#pragma once

#include "processor/ReverseEngine.h"

#include <array>
#include <cmath>

// ReverseEngine written the plain way, one sample and one channel at a time,
// step for step as the engine's behaviour is defined, with slice buffers of
// its own that are cleared, resized and copied as the steps say: the yardstick
// the optimised engine must match bit for bit. Beyond the defined steps it
// follows the engine's stated choices where the definition leaves the choice
// open: the cutoff is held below half the sample rate, a slice too long to
// hold (or of a length that is not a number) leaves no slice, and a block the
// engine cannot address keeps its input. It shares no code with the engine,
// only those two limits.
namespace ferrowen::test
{
    class ReferenceReverseEngine
    {
    public:
        float sampleRate = 44100.0f;
        int numChannels = 0;
        float bpm = 81.0f;

        float timeFree = 200.0f;
        float timeBpm = 13.0f;
        float sync = 1.0f;
        float filter = 20000.0f;
        float mix = 100.0f;

        float fadeMs = 10.0f;

        // Quarter notes per division: 1/16 x 2^k for the straight values from
        // 1/64 to 1/2, two thirds of that for the triplets and three halves
        // for the dotted ones, then a bar of four and two bars.
        const std::array<float, 20> divisionBeats { 1.0f / 24.0f, 1.0f / 16.0f, 3.0f / 32.0f,
                                                    1.0f / 12.0f, 1.0f / 8.0f,  3.0f / 16.0f,
                                                    1.0f / 6.0f,  1.0f / 4.0f,  3.0f / 8.0f,
                                                    1.0f / 3.0f,  1.0f / 2.0f,  3.0f / 4.0f,
                                                    2.0f / 3.0f,  1.0f,         3.0f / 2.0f,
                                                    4.0f / 3.0f,  2.0f,         3.0f,
                                                    4.0f,         8.0f };

        juce::AudioBuffer<float> recordBuffer;
        juce::AudioBuffer<float> playbackBuffer;
        int writePosition = 0;
        int fadeSamples = 0;

        std::array<juce::dsp::IIR::Filter<float>, 2> filters;

        void prepare (const juce::dsp::ProcessSpec& spec)
        {
            sampleRate = static_cast<float> (spec.sampleRate);
            numChannels = static_cast<int> (spec.numChannels);

            for (auto* buffer : { &recordBuffer, &playbackBuffer })
            {
                buffer->setSize (numChannels, static_cast<int> (spec.maximumBlockSize));
                buffer->clear();
            }

            for (auto& lowPass : filters)
            {
                lowPass.prepare (spec);
                lowPass.reset();
            }

            updateFilter();

            if (sampleRate > 0.0f)
            {
                timeFree = 200.0f;
                timeBpm = 13.0f;
                sync = 1.0f;
                filter = 20000.0f;
                mix = 100.0f;
            }
        }

        void updateLength()
        {
            // The sessions keep timeBpm within the table.
            const auto syncLength = ((60.0f / bpm) * divisionBeats[(size_t) timeBpm]) * sampleRate;
            const auto freeLength = (timeFree / 1000.0f) * sampleRate;

            if (numChannels > 0)
            {
                const auto length = sync > 0.5f ? syncLength : freeLength;

                if (std::isnan (length) || length > (float) ReverseEngine::maximumSliceSamples)
                {
                    recordBuffer.setSize (numChannels, 0);
                    playbackBuffer.setSize (numChannels, 0);
                }
                else if (length >= 1.0f)
                {
                    recordBuffer.clear();
                    recordBuffer.setSize (numChannels, static_cast<int> (length));
                    playbackBuffer.clear();
                    playbackBuffer.setSize (numChannels, static_cast<int> (length));
                }
            }

            recordBuffer.clear();
            playbackBuffer.clear();
            writePosition = 0;
            fadeSamples = static_cast<int> ((fadeMs / 1000.0f) * sampleRate);
        }

        void updateFilter()
        {
            const auto cutoff = juce::jmin (filter, sampleRate * ReverseEngine::maximumCutoffRatio);

            for (auto& lowPass : filters)
                *lowPass.coefficients = *juce::dsp::IIR::Coefficients<float>::makeLowPass (static_cast<double> (sampleRate), cutoff, 1.2f);
        }

        void process (juce::AudioBuffer<float>& block, float tempo, bool isPlaying)
        {
            updateFilter();

            if (! isPlaying)
            {
                updateLength();
                return;
            }

            // Tempos in truncated hundredths of a BPM, kept as whole floats; the
            // sessions' tempos are all far inside the int range.
            const auto tempoKey = std::trunc (tempo * 100.0f);

            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                // Slice end: the recorded slice becomes the one played.
                if (writePosition >= recordBuffer.getNumSamples())
                {
                    playbackBuffer.clear();
                    playbackBuffer.setSize (recordBuffer.getNumChannels(), recordBuffer.getNumSamples());

                    for (int ch = 0; ch < recordBuffer.getNumChannels(); ++ch)
                        playbackBuffer.copyFrom (ch, 0, recordBuffer, ch, 0, recordBuffer.getNumSamples());

                    recordBuffer.clear();
                    writePosition = 0;
                }

                // Tempo change: a restart.
                if (std::trunc (bpm * 100.0f) != tempoKey)
                {
                    bpm = tempo;
                    updateLength();
                }

                // A block the engine cannot address keeps its remaining input.
                if (recordBuffer.getNumSamples() == 0 || block.getNumChannels() > recordBuffer.getNumChannels())
                    return;

                const auto position = writePosition;
                const auto length = playbackBuffer.getNumSamples();
                const auto fade = fadeSamples;

                for (int ch = 0; ch < block.getNumChannels(); ++ch)
                {
                    auto* channel = block.getWritePointer (ch);
                    recordBuffer.setSample (ch, position, channel[i]);

                    auto y = playbackBuffer.getSample (ch, length - position - 1);

                    if (position < fade)
                        y = y * (static_cast<float> (position) / static_cast<float> (fade));
                    else if (position > length - fade)
                        y = y * (1.0f - static_cast<float> (position - (length - fade)) / static_cast<float> (fade));

                    channel[i] = filters[(size_t) (ch & 1)].processSample (y);
                }

                ++writePosition;
            }
        }
    };
}
