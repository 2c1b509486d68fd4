#pragma once

#include "Typography.h"

// The 1600 x 800 skin: the picture, the quiet panel for the controls, the
// knob discs and all the texts. Opaque everywhere.
namespace artwork
{
    juce::Image paintSkin (const Typefaces& typefaces);
}
