#pragma once

#include <juce_graphics/juce_graphics.h>

// The sync toggle's two images: a pill with a white disc, grey with the disc
// at the left when off, green with the disc at the right when on.
namespace artwork
{
    juce::Image paintToggle (bool on);
}
