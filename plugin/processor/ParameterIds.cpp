/*
 * Defines each of the five parameters' ID and display name; the layout registers parameters under
 * these IDs and the editor's attachments find them by them.
 */
#include "ParameterIds.h"

const juce::String timeFreeId   ("timeFree");
const juce::String timeFreeName ("Time Free");
const juce::String timeBpmId    ("timeBpm");
const juce::String timeBpmName  ("Time BPM");
const juce::String syncId       ("sync");
const juce::String syncName     ("Sync");
const juce::String filterId     ("filter");
const juce::String filterName   ("Filter");
const juce::String mixId        ("mix");
const juce::String mixName      ("Mix");
