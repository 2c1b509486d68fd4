#include "TestHelpers.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new ferrowen::test::JuceEnvironment());
    return RUN_ALL_TESTS();
}
