#pragma once

#include "processor/ReverseEngine.h"

#include <cmath>
#include <limits>

// ReverseEngine::process written the plain way, one sample and one channel at
// a time, step for step as the engine's behaviour is defined: the yardstick
// the optimised engine must match bit for bit. It works on an engine's public
// fields and calls only the engine's own updateFilter and updateLength, so two
// engines given the same calls stay comparable sample by sample.
namespace ferrowen::test
{
    // Tempo in truncated hundredths of a BPM, saturating outside the int range.
    inline int referenceTempoHundredths (float tempo)
    {
        const auto hundredths = tempo * 100.0f;

        if (std::isnan (hundredths))
            return std::numeric_limits<int>::min();

        if (hundredths >= 2147483648.0f)
            return std::numeric_limits<int>::max();

        if (hundredths <= -2147483648.0f)
            return std::numeric_limits<int>::min() + 1;

        return static_cast<int> (hundredths);
    }

    inline void processSampleBySample (ReverseEngine& engine, juce::AudioBuffer<float>& block, float tempo, bool isPlaying)
    {
        engine.updateFilter();

        if (! isPlaying)
        {
            engine.updateLength();
            return;
        }

        const auto tempoKey = referenceTempoHundredths (tempo);

        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            auto& record = engine.recordBuffer;
            auto& playback = engine.playbackBuffer;

            // Slice end: the recorded slice becomes the one played.
            if (engine.writePosition >= record.getNumSamples())
            {
                playback.clear();
                playback.setSize (record.getNumChannels(), record.getNumSamples());

                for (int ch = 0; ch < record.getNumChannels(); ++ch)
                    playback.copyFrom (ch, 0, record, ch, 0, record.getNumSamples());

                record.clear();
                engine.writePosition = 0;
            }

            // Tempo change: a restart.
            if (referenceTempoHundredths (engine.bpm) != tempoKey)
            {
                engine.bpm = tempo;
                engine.updateLength();
            }

            // A block the engine cannot address keeps its remaining input.
            if (! engine.hasSlice() || block.getNumChannels() > record.getNumChannels())
                return;

            const auto position = engine.writePosition;
            const auto length = playback.getNumSamples();
            const auto fade = engine.fadeSamples;

            for (int ch = 0; ch < block.getNumChannels(); ++ch)
            {
                auto* channel = block.getWritePointer (ch);
                record.setSample (ch, position, channel[i]);

                auto y = playback.getSample (ch, length - position - 1);

                if (position < fade)
                    y = y * (static_cast<float> (position) / static_cast<float> (fade));
                else if (position > length - fade)
                    y = y * (1.0f - static_cast<float> (position - (length - fade)) / static_cast<float> (fade));

                channel[i] = engine.filters[(size_t) (ch & 1)].processSample (y);
            }

            ++engine.writePosition;
        }
    }
}
