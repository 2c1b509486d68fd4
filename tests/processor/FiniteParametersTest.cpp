#include "support/TestHelpers.h"

#include <cmath>
#include <limits>

using namespace ferrowen::test;

namespace
{
    const auto notANumber = std::numeric_limits<float>::quiet_NaN();

    bool isFinite (const juce::AudioBuffer<float>& block)
    {
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
                if (! std::isfinite (block.getSample (channel, i)))
                    return false;

        return true;
    }
}

// JUCE's clients hand a host's normalised value to setValueNotifyingHost (VST3:
// parameter changes in process(), setParamNormalized). A NaN leaves the
// parameter at its last value: it reaches neither the engine, nor the audio,
// nor the save, and a later finite value is taken as before.
TEST (FiniteParameters, NotANumberFromTheHostLeavesEveryParameterAsItWas)
{
    PreparedProcessor prepared;
    auto& processor = prepared.processor;
    setParameters (processor, { 750.0f, 4.0f, 0.0f, 1500.0f, 42.0f });

    const auto held = parameterValues (processor);
    const auto saved = savedState (processor);

    for (auto* parameter : processor.getParameters())
    {
        const auto normalised = parameter->getValue();
        parameter->setValueNotifyingHost (notANumber);
        EXPECT_EQ (parameter->getValue(), normalised) << parameter->getName (32);
    }

    EXPECT_EQ (parameterValues (processor), held);
    EXPECT_EQ (savedState (processor), saved);

    auto block = noiseBlock (2, 512, 11);
    prepared.process (block);
    EXPECT_TRUE (isFinite (block));

    const auto& engine = processor.reverseEngine;
    EXPECT_EQ ((ParameterValues { engine.timeFree, engine.timeBpm, engine.sync, engine.filter, engine.mix }), held);

    setParameter (processor, "mix", 10.0f);
    EXPECT_EQ (parameterValue (processor, "mix"), 10.0f);
}

TEST (FiniteParameters, NotANumberBeforeAnyOtherValueLeavesTheDefaults)
{
    MGFerrowenReverseEffectAudioProcessor processor;
    const auto defaults = parameterValues (processor);

    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (notANumber);

    EXPECT_EQ (parameterValues (processor), defaults);
}
