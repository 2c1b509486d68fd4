#pragma once

namespace ferrowen::vst3test
{
    // JUCE sets Xlib up only inside a JUCE application: thread support, and an
    // error handler that ignores X errors (a bare X server such as Xvfb lacks
    // the window-manager atoms JUCE's windows refer to, and Xlib's default
    // handler ends the process on the first error). Neither this executable nor
    // the plug-in module is a JUCE application, so the host side does the same
    // itself before anything touches Xlib.
    void setUpXlibLikeAJuceHost();
}
