#include "HostedPlugin.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new ferrowen::vst3test::JuceHostEnvironment());
    return RUN_ALL_TESTS();
}
