#include "HostedPlugin.h"
#include "XlibLikeAJuceHost.h"

int main (int argc, char** argv)
{
   #if JUCE_LINUX
    ferrowen::vst3test::setUpXlibLikeAJuceHost();
   #endif

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new ferrowen::vst3test::JuceHostEnvironment());
    return RUN_ALL_TESTS();
}
