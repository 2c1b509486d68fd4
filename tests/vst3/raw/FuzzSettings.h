#pragma once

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
}
