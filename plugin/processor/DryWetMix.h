#pragma once

// The dry/wet mix of one channel, written over the dry samples: for each
// sample (1 - m) x dry + m x wet, in single precision and in that form, where
// m is the wet share (0 to 1).
namespace DryWetMix
{
    void mix (float* dry, const float* wet, int numSamples, float wetShare) noexcept;

    // The same mix when the wet signal is the dry one itself (the stopped
    // transport): the same arithmetic, reading each sample once.
    void mixWithItself (float* samples, int numSamples, float wetShare) noexcept;
}
