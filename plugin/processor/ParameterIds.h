#pragma once

#include <juce_core/juce_core.h>

// The parameters' lasting keys and display names. Hosts store automation and
// projects under the IDs, so they must never change.
extern const juce::String timeFreeId;
extern const juce::String timeFreeName;
extern const juce::String timeBpmId;
extern const juce::String timeBpmName;
extern const juce::String syncId;
extern const juce::String syncName;
extern const juce::String filterId;
extern const juce::String filterName;
extern const juce::String mixId;
extern const juce::String mixName;
