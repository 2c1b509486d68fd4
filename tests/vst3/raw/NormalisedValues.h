#pragma once

#include <algorithm>
#include <cmath>

// The plug-in's parameter ranges as a host meets them: normalised values
// (0 to 1) from values in the parameters' own units.
namespace ferrowen::test::normalised
{
    inline double fromRange (double value, double start, double end, double skew = 1.0)
    {
        return std::pow (std::clamp ((value - start) / (end - start), 0.0, 1.0), skew);
    }

    inline double timeFreeMs (double ms)        { return fromRange (ms, 20.0, 2000.0); }
    inline double division (int index)          { return fromRange (index, 0.0, 19.0); }
    inline double sync (bool on)                { return on ? 1.0 : 0.0; }
    inline double filterHz (double hz)          { return fromRange (hz, 20.0, 20000.0, 0.3); }
    inline double mixPercent (double percent)   { return fromRange (percent, 0.0, 100.0); }
}
