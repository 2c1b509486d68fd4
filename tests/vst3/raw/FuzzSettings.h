#pragma once

#include <chrono>
#include <cstdlib>

namespace ferrowen::test
{
    // The fuzz tests run a fixed seed and number of rounds; environment
    // variables run others (a longer run by hand, a failing seed again).
    inline int fromEnvironment (const char* name, int fallback)
    {
        const auto* text = std::getenv (name);
        return text != nullptr ? std::atoi (text) : fallback;
    }

    // How long one fuzz round may take before the watchdog calls it a hang.
    // The costliest rounds restore a state three times whose attribute values
    // the state text check only just lets through (some 90,000 references in
    // one): 0.2 s in the Linux module, 4 s in the Windows module under Wine.
    // A round past the limit is a hang, not a slow machine.
    constexpr std::chrono::seconds fuzzRoundLimit {
       #if defined (_WIN32)
        60
       #else
        10
       #endif
    };
}
