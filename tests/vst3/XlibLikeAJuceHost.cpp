#include "XlibLikeAJuceHost.h"

#include <X11/Xlib.h>

namespace
{
    int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }
}

void ferrowen::vst3test::setUpXlibLikeAJuceHost()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
}
