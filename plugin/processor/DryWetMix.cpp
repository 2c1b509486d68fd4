#include "DryWetMix.h"

// While the transport is stopped the mix is the only pass over the block, so
// it is built to run at the speed of a copy. Where the platform can pick one
// of several builds of a function when the module loads, it gets an AVX2 build
// beside the baseline one: the same single-precision operations in the same
// order (no fused multiply-add), eight samples at a time. Unrolling keeps the
// loop's own overhead from setting its pace.
// Sanitizer builds keep the one build: the function that picks a build runs
// while the program is being loaded, before a sanitizer's runtime is ready.
#if defined (__GNUC__) && defined (__x86_64__) && defined (__linux__) \
    && ! defined (__SANITIZE_THREAD__) && ! defined (__SANITIZE_ADDRESS__)
 #define FERROWEN_ALSO_FOR_AVX2 __attribute__ ((target_clones ("avx2", "default")))
#else
 #define FERROWEN_ALSO_FOR_AVX2
#endif

#if defined (__GNUC__)
 #define FERROWEN_UNROLL_4 _Pragma ("GCC unroll 4")
#else
 #define FERROWEN_UNROLL_4
#endif

namespace
{
    // The loops have internal linkage: the function that picks a build at
    // load time would otherwise be exported from the module, whatever the
    // default symbol visibility.
    FERROWEN_ALSO_FOR_AVX2
    void mixLoop (float* dry, const float* wet, int numSamples, float dryShare, float wetShare) noexcept
    {
        FERROWEN_UNROLL_4
        for (int i = 0; i < numSamples; ++i)
            dry[i] = dryShare * dry[i] + wetShare * wet[i];
    }

    FERROWEN_ALSO_FOR_AVX2
    void mixWithItselfLoop (float* samples, int numSamples, float dryShare, float wetShare) noexcept
    {
        FERROWEN_UNROLL_4
        for (int i = 0; i < numSamples; ++i)
        {
            const auto sample = samples[i];
            samples[i] = dryShare * sample + wetShare * sample;
        }
    }
}

namespace DryWetMix
{
    void mix (float* dry, const float* wet, int numSamples, float wetShare) noexcept
    {
        mixLoop (dry, wet, numSamples, 1.0f - wetShare, wetShare);
    }

    void mixWithItself (float* samples, int numSamples, float wetShare) noexcept
    {
        mixWithItselfLoop (samples, numSamples, 1.0f - wetShare, wetShare);
    }
}
