#pragma once

#include "Biquad.h"

// The inner loops of ReverseEngine::process for one run of samples that lies
// within one slice and within one stretch of the fade (fade-in, full level or
// fade-out), so no sample of the run tests for a slice end or a fade edge.
// Each sample is recorded, the slice before is read backwards, scaled by the
// fade gain and filtered, exactly as the per-sample algorithm does it; the two
// channels of a stereo run share one loop so that their filters' recurrences,
// which bound the speed, overlap.
namespace ReversedRun
{
    // Fade gain over a stretch, in the arithmetic of ReverseEngine::fadeGain.
    struct FullLevel
    {
        float operator() (int) const noexcept { return 1.0f; }
    };

    struct FadeIn
    {
        float fadeSamples;
        float operator() (int position) const noexcept { return static_cast<float> (position) / fadeSamples; }
    };

    struct FadeOut
    {
        int fadeOutStart;   // slice length - fade samples
        float fadeSamples;
        float operator() (int position) const noexcept { return 1.0f - static_cast<float> (position - fadeOutStart) / fadeSamples; }
    };

    // For each channel: the block's samples (read, then overwritten with the
    // output), the record buffer and the playback buffer, the last two at the
    // run's first slice position; reversed[-j] is the playback sample for the
    // run's sample j.
    struct Channel
    {
        float* block;
        float* record;
        const float* reversed;
    };

    // What a run plays: the slice before, backwards, or the silence of a slice
    // that a restart discarded, whose memory is never read.
    struct Backwards
    {
        float operator() (const float* reversed, int j) const noexcept { return reversed[-j]; }
    };

    struct Silence
    {
        float operator() (const float*, int) const noexcept { return 0.0f; }
    };

    template <typename Gain, typename Played>
    void renderMono (Channel channel, int position, int count, Gain gain, Played played, Biquad& filter) noexcept
    {
        auto f = filter;

        for (int j = 0; j < count; ++j)
        {
            channel.record[j] = channel.block[j];
            channel.block[j] = f.process (played (channel.reversed, j) * gain (position + j));
        }

        filter = f;
    }

    template <typename Gain, typename Played>
    void renderStereo (Channel left, Channel right, int position, int count, Gain gain, Played played,
                       Biquad& leftFilter, Biquad& rightFilter) noexcept
    {
        auto l = leftFilter;
        auto r = rightFilter;

        for (int j = 0; j < count; ++j)
        {
            const auto g = gain (position + j);
            const auto inLeft = left.block[j];
            const auto inRight = right.block[j];
            left.record[j] = inLeft;
            right.record[j] = inRight;
            const auto outLeft = l.process (played (left.reversed, j) * g);
            const auto outRight = r.process (played (right.reversed, j) * g);
            left.block[j] = outLeft;
            right.block[j] = outRight;
        }

        leftFilter = l;
        rightFilter = r;
    }
}
