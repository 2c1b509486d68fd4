/*
 * Collects results as Google Benchmark reports them and, after the usual console output, prints
 * Markdown tables built from them. ReportContext records a machine description, and ReportRuns
 * keeps one entry per case, keyed by function name and argument string, adding one CPU time per
 * repetition and each counter's value. Finalize then prints the tables, each walking the entries
 * in the order they were first reported. Tables match a case to its floors by family and parsed
 * arguments, so a floor absent from the run shows as "?" and leaves the target unjudged.
 */
#include "SummaryReporter.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace ferrowen::bench
{
    namespace
    {
        // "rate:48000/channels:2" into its named values.
        std::map<std::string, long> parseArgs (const std::string& text)
        {
            // Parts without a colon are skipped, a repeated name keeps its last value, and
            // std::stol throws on a value that is not a number.
            std::map<std::string, long> args;
            std::stringstream stream (text);
            std::string part;

            while (std::getline (stream, part, '/'))
                if (const auto colon = part.find (':'); colon != std::string::npos)
                    args[part.substr (0, colon)] = std::stol (part.substr (colon + 1));

            return args;
        }

        double toNanoseconds (double value, benchmark::TimeUnit unit)
        {
            // Any unit not listed falls through and is returned unchanged, as nanoseconds are.
            switch (unit)
            {
                case benchmark::kSecond:      return value * 1.0e9;
                case benchmark::kMillisecond: return value * 1.0e6;
                case benchmark::kMicrosecond: return value * 1.0e3;
                case benchmark::kNanosecond:  break;
            }

            return value;
        }

        std::string format (const char* pattern, double value)
        {
            // snprintf truncates to the 64 bytes rather than overrunning them.
            char text[64];
            std::snprintf (text, sizeof (text), pattern, value);
            return text;
        }

        // One block of 128 samples at 48 kHz lasts 128 / 48000 s, about 2666667 ns, which is the
        // budget printSessionFigures divides by.
        constexpr double blockDeadlineSamples = 128.0;
        constexpr double sessionSampleRate = 48000.0;
    }

    double SummaryReporter::Case::fastest() const
    {
        // Never empty, because ReportRuns pushes a time in the same call that creates an entry.
        return *std::min_element (nanosecondsPerIteration.begin(), nanosecondsPerIteration.end());
    }

    double SummaryReporter::Case::fastestCounter (const std::string& name) const
    {
        const auto found = counters.find (name);
        // A counter the case never reported reads as 0.
        return found == counters.end() ? 0.0 : *std::min_element (found->second.begin(), found->second.end());
    }

    long SummaryReporter::Case::arg (const std::string& name) const
    {
        const auto found = args.find (name);
        // -1 marks a missing argument; memcpy floors have no rate, which printFloorTable shows as
        // "-" through its rate > 0 test.
        return found == args.end() ? -1 : found->second;
    }

    bool SummaryReporter::ReportContext (const Context& context)
    {
        std::ostringstream description;
        description << juce::SystemStats::getCpuModel() << ", " << context.cpu_info.num_cpus << " CPUs, "
                    << juce::SystemStats::getOperatingSystemName();
        machine = description.str();
        return ConsoleReporter::ReportContext (context);
    }

    void SummaryReporter::ReportRuns (const std::vector<Run>& runs)
    {
        // Console output comes first, so the summary only adds to it.
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            // Single runs, or the "min" over repetitions (all the display
            // gets when only aggregates are shown).
            const auto isFastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";

            // Keeps each repetition's own run and the "min" aggregate and drops failed runs and
            // every other aggregate; the fastest of whatever is kept is the same minimum either
            // way.
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && ! isFastest))
                continue;

            const auto& args = run.run_name.args;
            // A key such as "processBlock/rate:48000/channels:2/block:128/sync:1/playing:1"; both
            // processBlock registrations share a family and differ only in their arguments.
            const auto key = run.run_name.function_name + (args.empty() ? "" : "/" + args);
            auto [entry, isNew] = cases.try_emplace (key);

            if (isNew)
            {
                // cases is a std::map sorted by key, so order records the sequence in which cases
                // ran, which every table follows.
                order.push_back (key);
                entry->second.family = run.run_name.function_name;
                entry->second.args = parseArgs (args);
            }

            // CPU time: the machine is shared, and waiting for it is not our cost.
            entry->second.nanosecondsPerIteration.push_back (toNanoseconds (run.GetAdjustedCPUTime(), run.time_unit));

            for (const auto& [name, counter] : run.counters)
                entry->second.counters[name].push_back (counter.value);
        }
    }

    const SummaryReporter::Case* SummaryReporter::find (const std::string& family, const std::map<std::string, long>& args) const
    {
        // Linear search comparing whole argument maps, so a lookup must name exactly the case's
        // arguments: the memcpy lookup, for instance, leaves out rate.
        for (const auto& [key, c] : cases)
            if (c.family == family && c.args == args)
                return &c;

        return nullptr;
    }

    void SummaryReporter::Finalize()
    {
        // The console output is finished before the summary is appended to the same stream.
        ConsoleReporter::Finalize();

        auto& out = GetOutputStream();
        out << "\n## Summary (CPU time, fastest repetition; " << machine << ")\n\n";
        printProcessBlockTable (out);
        printFloorTable (out);
        printOtherCosts (out);
        printWorstBlocks (out);
        printSessionFigures (out);
    }

    void SummaryReporter::printProcessBlockTable (std::ostream& out) const
    {
        out << "| rate | ch | block | sync | transport | ns/block | ns/ch-sample | x filter floor | x memcpy floor | target |\n"
            << "|---:|---:|---:|:---:|:---|---:|---:|---:|---:|:---|\n";

        for (const auto& key : order)
        {
            const auto& c = cases.at (key);

            // Empty blocks are listed in printOtherCosts instead.
            if (c.family != "processBlock" || c.arg ("block") <= 0)
                continue;

            const auto rate = c.arg ("rate");
            const auto channels = c.arg ("channels");
            const auto block = c.arg ("block");
            const auto playing = c.arg ("playing") != 0;
            const auto perBlock = c.fastest();
            // e.g. 20000 ns for a stereo block of 128 gives 20000 / 256 = 78.125 ns per
            // channel-sample.
            const auto perChannelSample = perBlock / (double) (channels * block);

            const auto* filter = find ("floor/filter", { { "rate", rate }, { "channels", channels }, { "block", block } });
            const auto* copy = find ("floor/memcpy", { { "channels", channels }, { "block", block } });
            // Empty blocks are registered only with sync on, so the lookup fixes sync at 1
            // whatever this case's sync is.
            const auto* empty = find ("processBlock", { { "rate", rate }, { "channels", channels }, { "block", 0 }, { "sync", 1 }, { "playing", playing ? 1 : 0 } });

            // A ratio of 0 marks a missing floor, but the printed columns show "?" instead of it.
            const auto filterRatio = filter != nullptr ? perBlock / filter->fastest() : 0.0;
            const auto copyRatio = copy != nullptr ? perBlock / copy->fastest() : 0.0;

            // The targets: stereo playing at most 1.2 x the filter floor from
            // 64 samples on and 1.5 x at 32; stopped at most 2 x memcpy plus
            // the fixed cost of a call (the empty block).
            std::string target = "-";

            // Only stereo playing cases are judged against the filter, e.g. a ratio of 1.4 meets
            // the 1.5x limit at 32 samples but misses 1.2x at 64; mono playing cases get "-".
            if (playing && channels == 2 && filter != nullptr)
            {
                const auto limit = block >= 64 ? 1.2 : 1.5;
                target = format ("%.1fx filter: ", limit) + (filterRatio <= limit ? "met" : "MISSED");
            }
            else if (! playing && copy != nullptr && empty != nullptr)
            {
                // e.g. with memcpy at 100 ns and an empty call at 300 ns, a stopped case meets its
                // target at up to 2 * 100 + 300 = 500 ns.
                target = std::string ("2x memcpy + call: ") + (perBlock <= 2.0 * copy->fastest() + empty->fastest() ? "met" : "MISSED");
            }

            out << "| " << rate << " | " << channels << " | " << block << " | " << (c.arg ("sync") != 0 ? "on" : "off")
                << " | " << (playing ? "playing" : "stopped")
                << " | " << format ("%.0f", perBlock) << " | " << format ("%.3f", perChannelSample)
                << " | " << (filter != nullptr ? format ("%.2f", filterRatio) : "?")
                << " | " << (copy != nullptr ? format ("%.2f", copyRatio) : "?")
                << " | " << target << " |\n";
        }
    }

    void SummaryReporter::printFloorTable (std::ostream& out) const
    {
        out << "\n| floor | rate | ch | block | ns/block | ns/ch-sample |\n|:---|---:|---:|---:|---:|---:|\n";

        for (const auto& key : order)
        {
            const auto& c = cases.at (key);

            if (c.family != "floor/filter" && c.family != "floor/memcpy" && c.family != "engine")
                continue;

            const auto channels = c.arg ("channels");
            const auto block = c.arg ("block");
            const auto rate = c.arg ("rate");
            // Engine cases are listed beside the floors so their cost per channel-sample can be
            // compared directly.
            out << "| " << c.family << " | " << (rate > 0 ? std::to_string (rate) : "-") << " | " << channels << " | " << block
                << " | " << format ("%.0f", c.fastest()) << " | " << format ("%.3f", c.fastest() / (double) (channels * block)) << " |\n";
        }
    }

    void SummaryReporter::printOtherCosts (std::ostream& out) const
    {
        out << "\n| cost | ns per call |\n|:---|---:|\n";

        for (const auto& key : order)
        {
            const auto& c = cases.at (key);
            // rfind at position 0 tests a prefix, so every family beginning with "parameterChange"
            // or "state" is listed, together with the empty processBlock blocks.
            const auto isEmptyBlock = c.family == "processBlock" && c.arg ("block") == 0;

            if (isEmptyBlock || c.family.rfind ("parameterChange", 0) == 0 || c.family.rfind ("state", 0) == 0)
                out << "| " << key << " | " << format ("%.0f", c.fastest()) << " |\n";
        }
    }

    void SummaryReporter::printWorstBlocks (std::ostream& out) const
    {
        out << "\n| stereo block | rate | block | ns (median) | steady block ns | x steady | target |\n"
            << "|:---|---:|---:|---:|---:|---:|:---|\n";

        for (const auto& key : order)
        {
            const auto& c = cases.at (key);

            // Each row is a worstBlock kind other than steady, set against the steady case at the
            // same rate and block size, e.g. 96000/32 with steady 96000/32.
            if (c.family.rfind ("worstBlock/", 0) != 0 || c.family == "worstBlock/steady")
                continue;

            const auto rate = c.arg ("rate");
            const auto block = c.arg ("block");
            const auto* steady = find ("worstBlock/steady", { { "rate", rate }, { "block", block } });
            // block_ns is the median each repetition reported as a counter; fastestCounter takes
            // the lowest across repetitions.
            const auto nanoseconds = c.fastestCounter ("block_ns");
            const auto ratio = steady != nullptr ? nanoseconds / steady->fastestCounter ("block_ns") : 0.0;

            // Starting and restarting a slice: at most three steady blocks.
            std::string target = "-";

            // Only these two kinds are judged; firstBlockAfterActivation and tempoRamp get "-".
            // e.g. 1500 ns against a steady 600 ns is 2.5x, which is met.
            if ((c.family == "worstBlock/sliceStartAfterActivation" || c.family == "worstBlock/restartOfFullSlice") && steady != nullptr)
                target = std::string ("3x steady: ") + (ratio <= 3.0 ? "met" : "MISSED");

            // substr (11) drops the 11-character "worstBlock/" prefix.
            out << "| " << c.family.substr (11) << " | " << rate << " | " << block << " | " << format ("%.0f", nanoseconds)
                << " | " << (steady != nullptr ? format ("%.0f", steady->fastestCounter ("block_ns")) : "?")
                << " | " << (steady != nullptr ? format ("%.1f", ratio) : "?") << " | " << target << " |\n";
        }
    }

    void SummaryReporter::printSessionFigures (std::ostream& out) const
    {
        const auto deadline = blockDeadlineSamples / sessionSampleRate * 1.0e9;
        out << "\nBudget of one block of 128 samples at 48 kHz: " << format ("%.0f", deadline) << " ns.\n";

        // Instances per core are the budget divided by the fastest block, e.g. 2666667 / 20000
        // gives about 133; combinations missing from the run are skipped.
        for (const auto channels : { 2L, 1L })
            for (const auto sync : { 1L, 0L })
                if (const auto* c = find ("processBlock", { { "rate", 48000 }, { "channels", channels }, { "block", 128 }, { "sync", sync }, { "playing", 1 } }))
                    out << "Instances per core, " << (channels == 2 ? "stereo" : "mono") << ", sync " << (sync != 0 ? "on" : "off")
                        << ", playing: " << format ("%.0f", deadline / c->fastest()) << "\n";
    }
}
