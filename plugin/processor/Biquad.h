#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// A second-order juce::dsp::IIR::Filter<float> taken into plain values for a
// run of samples, so that its coefficients and state stay in registers
// instead of being reloaded through the filter's pointers at every sample.
// process() is the filter's processSample step for order 2, operation for
// operation, so a run gives exactly the bits that processSample would.
struct Biquad
{
    float b0, b1, b2, a1, a2;
    float s1, s2;

    // Does what processSample does before its first sample (a filter whose
    // state does not match its coefficients' order is reset), then tells
    // whether the filter is second order, the only order a Biquad can run.
    static bool settleSecondOrder (juce::dsp::IIR::Filter<float>& filter);

    // A state that is not finite, left by a sample that was not a number or
    // infinite, would stay so for good, and every output with it; it starts
    // again from silence instead. A state that stays finite, as it does for
    // any audio short of overflowing single precision, is left as it is.
    static void clearIfNotFinite (juce::dsp::IIR::Filter<float>& filter) noexcept;

    void clearIfNotFinite() noexcept
    {
        if (! (std::isfinite (s1) && std::isfinite (s2)))
            s1 = s2 = 0.0f;
    }

    // Only for a filter that settleSecondOrder accepted.
    static Biquad takeFrom (juce::dsp::IIR::Filter<float>& filter) noexcept;
    void giveBackTo (juce::dsp::IIR::Filter<float>& filter) const noexcept;

    float process (float sample) noexcept
    {
        const auto output = (b0 * sample) + s1;
        s1 = (b1 * sample) - (a1 * output) + s2;
        s2 = (b2 * sample) - (a2 * output);
        return output;
    }
};
