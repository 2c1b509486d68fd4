#pragma once

#include "JuceTestSupport.h"

#include <gtest/gtest.h>

namespace ferrowen::test
{
    // The message manager for the whole test program; the main thread becomes
    // the message thread.
    class JuceEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override { session.start(); }
        void TearDown() override { session.stop(); }

    private:
        JuceSession session;
    };
}
