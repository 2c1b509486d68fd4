#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace ferrowen::bench
{
    // Prints Google Benchmark's usual console output and, at the end of the
    // run, a Markdown table that relates every processBlock case to the two
    // floors of the same run: ns per channel-sample, the ratio to JUCE's
    // filter and to memcpy, and whether the case meets its target.
    class SummaryReporter : public benchmark::ConsoleReporter
    {
    public:
        using benchmark::ConsoleReporter::ConsoleReporter;

        bool ReportContext (const Context& context) override;
        void ReportRuns (const std::vector<Run>& runs) override;
        void Finalize() override;

    private:
        struct Case
        {
            std::string family;
            std::map<std::string, long> args;
            std::vector<double> nanosecondsPerIteration;   // one per repetition
            std::map<std::string, std::vector<double>> counters;   // likewise

            // On a shared machine other work only ever adds time, so the
            // fastest repetition is the best estimate of the code's own cost.
            double fastest() const;
            double fastestCounter (const std::string& name) const;
            long arg (const std::string& name) const;
        };

        const Case* find (const std::string& family, const std::map<std::string, long>& args) const;
        void printProcessBlockTable (std::ostream&) const;
        void printFloorTable (std::ostream&) const;
        void printOtherCosts (std::ostream&) const;
        void printWorstBlocks (std::ostream&) const;
        void printSessionFigures (std::ostream&) const;

        std::vector<std::string> order;
        std::map<std::string, Case> cases;
        std::string machine;
    };
}
