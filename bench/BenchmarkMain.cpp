#include "SummaryReporter.h"

#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // The processor's parameter state needs JUCE's message manager to exist.
    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    ferrowen::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
