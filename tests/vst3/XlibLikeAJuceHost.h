#pragma once

namespace ferrowen::vst3test
{
    // JUCE sets Xlib up only inside a JUCE application: thread support, and an
    // error handler that ignores X errors (a bare X server such as Xvfb lacks
    // the window-manager atoms JUCE's windows refer to, and Xlib's default
    // handler ends the process on the first error). Neither this executable nor
    // the plug-in module is a JUCE application, so the host side does the same
    // itself before anything touches Xlib.
    //
    // Both JUCEs open ":0.0" when DISPLAY is unset (the module's as soon as it
    // is loaded, on its own message thread). A run without a display must not
    // pick up whatever X server happens to listen there, nor die with it when
    // that server goes away: DISPLAY then names a display that does not exist,
    // and both run without X.
    void setUpXlibLikeAJuceHost();

    // Whether this process was given an X display to open windows on.
    bool hasXDisplay();
}
