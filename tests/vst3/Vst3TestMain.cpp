/*
 * Runs every test after Xlib is configured, with a JUCE environment registered for the run.
 */
#include "HostedPlugin.h"
#include "XlibLikeAJuceHost.h"

int main (int argc, char** argv)
{
    ferrowen::vst3test::setUpXlibLikeAJuceHost();
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new ferrowen::test::JuceEnvironment());
    return RUN_ALL_TESTS();
}
