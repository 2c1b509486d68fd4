#include "TestHelpers.h"

#include <cstdlib>

int main (int argc, char** argv)
{
    // Without a DISPLAY, JUCE falls back to ":0", which on a test machine may be
    // another program's X server. Tests that need a display are given the test
    // run's own (tests/support/test-display.sh); the rest get none.
    if (const auto* display = std::getenv ("DISPLAY"); display == nullptr || *display == '\0')
        setenv ("DISPLAY", ":65534", 1);

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new ferrowen::test::JuceEnvironment());
    return RUN_ALL_TESTS();
}
