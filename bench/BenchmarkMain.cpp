#include "SummaryReporter.h"

#include <juce_events/juce_events.h>

#if defined (__GLIBC__)
 #include <malloc.h>
#endif

int main (int argc, char** argv)
{
    // The processor's parameter state needs JUCE's message manager to exist.
    juce::ScopedJuceInitialiser_GUI juce;

   #if defined (__GLIBC__)
    // Large blocks always fresh from the kernel, as a host's instances get
    // them: glibc would otherwise hand the memory an earlier case freed, already
    // touched, to the next one, and what first touching memory costs would
    // depend on the order of the cases.
    mallopt (M_MMAP_THRESHOLD, 128 * 1024);
   #endif

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    ferrowen::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
