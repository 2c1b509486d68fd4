/*
 * Checks what a host asks of the processor without running audio: which bus layouts it takes, its
 * fixed answers about name, MIDI, tail, latency and programs, its five parameters with IDs,
 * ranges, defaults and flags, how normalised values map and snap, that instances share no state,
 * and that each editor call returns an editor. Each test builds its own processor;
 * PreparedProcessor and the parameter helpers come from the shared test support.
 */
#include "support/ExpectedIdentity.h"
#include "support/TestHelpers.h"

#include "processor/ParameterIds.h"

using namespace ferrowen::test;

namespace
{
    // Builds a layout of exactly one input and one output bus with the given channel sets.
    juce::AudioProcessor::BusesLayout layoutOf (juce::AudioChannelSet input, juce::AudioChannelSet output)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);
        return layout;
    }

    juce::AudioChannelSet twoDiscrete() { return juce::AudioChannelSet::discreteChannels (2); }
    // An empty channel set stands for a disabled bus.
    juce::AudioChannelSet disabled() { return {}; }
}

struct BusCase
{
    const char* name;
    juce::AudioProcessor::BusesLayout layout;
    bool accepted;
};

// Only one bus each way with matching mono or stereo sets passes; discrete sets, even with
// stereo's channel count, surround sets, disabled buses, a missing input bus and no buses at all
// are rejected.
TEST (Processor, AcceptsOnlyMonoToMonoAndStereoToStereo)
{
    using Set = juce::AudioChannelSet;
    juce::AudioProcessor::BusesLayout noBuses;
    juce::AudioProcessor::BusesLayout onlyOutput;
    onlyOutput.outputBuses.add (Set::stereo());

    const BusCase cases[] = {
        { "mono -> mono",            layoutOf (Set::mono(), Set::mono()),                      true },
        { "stereo -> stereo",        layoutOf (Set::stereo(), Set::stereo()),                  true },
        { "mono -> stereo",          layoutOf (Set::mono(), Set::stereo()),                    false },
        { "stereo -> mono",          layoutOf (Set::stereo(), Set::mono()),                    false },
        { "disabled -> stereo",      layoutOf (disabled(), Set::stereo()),                     false },
        { "stereo -> disabled",      layoutOf (Set::stereo(), disabled()),                     false },
        { "disabled -> disabled",    layoutOf (disabled(), disabled()),                        false },
        { "2 discrete -> 2 discrete", layoutOf (twoDiscrete(), twoDiscrete()),                 false },
        { "stereo -> 2 discrete",    layoutOf (Set::stereo(), twoDiscrete()),                  false },
        { "LCR -> LCR",              layoutOf (Set::createLCR(), Set::createLCR()),            false },
        { "quad -> quad",            layoutOf (Set::quadraphonic(), Set::quadraphonic()),      false },
        { "5.1 -> 5.1",              layoutOf (Set::create5point1(), Set::create5point1()),    false },
        { "one discrete -> one discrete", layoutOf (Set::discreteChannels (1), Set::discreteChannels (1)), false },
        { "no buses",                noBuses,                                                  false },
        { "output only",             onlyOutput,                                               false },
    };

    MGFerrowenReverseEffectAudioProcessor processor;

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.accepted) << c.name;
}

TEST (Processor, AnswersTheFixedQuestions)
{
    MGFerrowenReverseEffectAudioProcessor processor;

    EXPECT_EQ (processor.getName(), expectedName);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getNumPrograms(), 1);

    // Out-of-range indices such as -1 and 7 are tried too: the single program stays current at 0,
    // and renaming never gives any program a name.
    for (const auto index : { -1, 0, 1, 7 })
    {
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        processor.changeProgramName (index, "renamed");
        EXPECT_TRUE (processor.getProgramName (index).isEmpty());
    }

    // The default layout the host starts from is stereo in and out.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

TEST (Processor, ListsTheFiveParametersWithTheirRangesAndDefaults)
{
    MGFerrowenReverseEffectAudioProcessor processor;
    const auto& list = processor.getParameters();
    ASSERT_EQ (list.size(), 5);

    struct Expected { const char* id; const char* name; float start, end, interval, skew, defaultValue; };
    const Expected expected[] = {
        { "timeFree", "Time Free", 20.0f, 2000.0f, 1.0f, 1.0f, 200.0f },
        { "timeBpm", "Time BPM", 0.0f, 19.0f, 1.0f, 1.0f, 13.0f },
        { "sync", "Sync", 0.0f, 1.0f, 1.0f, 1.0f, 1.0f },
        { "filter", "Filter", 20.0f, 20000.0f, 0.01f, 0.3f, 20000.0f },
        { "mix", "Mix", 0.0f, 100.0f, 0.01f, 1.0f, 100.0f },
    };

    // Parameters must appear in this order with sync at index 2; its interval is not compared, and
    // it is checked separately to be a boolean parameter.
    for (int i = 0; i < 5; ++i)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (list[i]);
        ASSERT_NE (parameter, nullptr);
        const auto& e = expected[i];
        const auto& range = parameter->getNormalisableRange();

        EXPECT_EQ (parameter->getParameterID(), e.id);
        EXPECT_EQ (parameter->getName (100), e.name);
        EXPECT_TRUE (parameter->getLabel().isEmpty());
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_EQ (range.start, e.start) << e.id;
        EXPECT_EQ (range.end, e.end) << e.id;
        EXPECT_EQ (range.skew, e.skew) << e.id;
        // The default is compared in plain units after converting the normalised default back, and
        // again as the value the processor currently holds.
        EXPECT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), e.defaultValue) << e.id;
        EXPECT_EQ (parameterValue (processor, e.id), e.defaultValue) << e.id;

        if (i != 2)
        {
            EXPECT_EQ (range.interval, e.interval) << e.id;
        }
    }

    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (list[2]), nullptr);
    EXPECT_EQ (processor.parameters.state.getType().toString(), "PARAMETERS");
}

// What hosts read besides range and default: all five are plain automatable
// parameters of the first version, drawn the usual way round.
TEST (Processor, EveryParameterIsGenericVersionOneNotMetaNotInverted)
{
    MGFerrowenReverseEffectAudioProcessor processor;

    for (const auto* id : { "timeFree", "timeBpm", "sync", "filter", "mix" })
    {
        SCOPED_TRACE (id);
        auto* parameter = processor.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_FALSE (parameter->isOrientationInverted());
    }
}

TEST (Processor, RangesSnapAndMapAsHostsSeeThem)
{
    MGFerrowenReverseEffectAudioProcessor processor;
    auto* timeFree = processor.parameters.getParameter (timeFreeId);
    auto* timeBpm = processor.parameters.getParameter (timeBpmId);
    auto* filter = processor.parameters.getParameter (filterId);
    auto* sync = processor.parameters.getParameter (syncId);

    // timeFree is linear, so 0.5 gives 20 + 0.5 × 1980 = 1010; timeBpm's 0.3 × 19 = 5.7 snaps to 6
    // on its interval of 1; filter's skew of 0.3 puts 0.5 at 20 + 19980 × 0.5^(1/0.3) ≈ 2002.27
    // and 1000 Hz near 0.405.
    EXPECT_EQ (timeFree->convertFrom0to1 (0.0f), 20.0f);
    EXPECT_EQ (timeFree->convertFrom0to1 (0.5f), 1010.0f);
    EXPECT_EQ (timeFree->convertFrom0to1 (1.0f), 2000.0f);
    EXPECT_EQ (timeBpm->convertFrom0to1 (0.3f), 6.0f);
    EXPECT_EQ (filter->convertFrom0to1 (0.0f), 20.0f);
    EXPECT_EQ (filter->convertFrom0to1 (1.0f), 20000.0f);
    EXPECT_NEAR (filter->convertFrom0to1 (0.5f), 2002.27f, 0.01f);
    EXPECT_NEAR (filter->convertTo0to1 (1000.0f), 0.405f, 0.001f);

    // 33.333 snaps to mix's 0.01 interval; EXPECT_FLOAT_EQ allows for 33.33 not being exact in
    // float.
    setParameter (processor, mixId, 33.333f);
    EXPECT_FLOAT_EQ (parameterValue (processor, mixId), 33.33f);

    // The boolean sync turns on from normalised 0.5 upward and off below it.
    sync->setValueNotifyingHost (0.5f);
    EXPECT_EQ (parameterValue (processor, syncId), 1.0f);
    sync->setValueNotifyingHost (0.49f);
    EXPECT_EQ (parameterValue (processor, syncId), 0.0f);
}

TEST (Processor, InstancesAreIndependentAndNeverPreparedOnesDestroyCleanly)
{
    {
        // Constructed and destroyed without ever being prepared, which must not fail.
        MGFerrowenReverseEffectAudioProcessor shortLived;   // as the client layers' describing instances
    }

    PreparedProcessor a, b;
    // Changing one instance leaves the other at the mix default of 100, and each owns a separate
    // engine.
    setParameter (a.processor, mixId, 25.0f);
    EXPECT_EQ (parameterValue (b.processor, mixId), 100.0f);
    EXPECT_NE (&a.processor.reverseEngine, &b.processor.reverseEngine);
}

TEST (Processor, CreatesANewEditorOnEveryCall)
{
    MGFerrowenReverseEffectAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> first (processor.createEditor());
    ASSERT_NE (first, nullptr);
    // The first editor is destroyed before the second is requested, so the processor must cope
    // with an editor going away and a new one being made.
    first.reset();
    std::unique_ptr<juce::AudioProcessorEditor> second (processor.createEditor());
    ASSERT_NE (second, nullptr);
}
