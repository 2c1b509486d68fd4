/*
 * Configures Xlib for threads and error-ignoring, then records whether DISPLAY was given and
 * non-empty before setting its own.
 */
#include "XlibLikeAJuceHost.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

namespace
{
    bool displayGiven = false;

    int ignoreXError (Display*, XErrorEvent*)
    {
        // Returning 0 lets the process carry on after any X error.
        return 0;
    }
}

void ferrowen::vst3test::setUpXlibLikeAJuceHost()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);

    const auto* display = std::getenv ("DISPLAY");
    displayGiven = display != nullptr && std::strlen (display) > 0;

    if (! displayGiven)
        setenv ("DISPLAY", ":65534", 1);
}

bool ferrowen::vst3test::hasXDisplay()
{
    return displayGiven;
}
