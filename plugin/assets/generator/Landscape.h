#pragma once

#include "Raster.h"

// The picture behind everything: snow peaks catching the last light of dusk,
// mirrored in a still mountain lake. A reversed image for a reverse effect;
// its mountains stay left of the controls.
namespace artwork
{
    Raster paintLandscape (int width, int height);
}
