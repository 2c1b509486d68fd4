#pragma once

// The built VST3 bundle as a host sees it: loaded through JUCE's own VST3
// hosting, never through the plug-in's shared-code library (the module brings
// its own JUCE, its own message manager and its own globals).
//
// Threads: everything here except HostedPlugin::process runs on the test's
// main thread, which is this process's JUCE message thread. JUCE's VST3 host
// creates instances synchronously there and asks for setupProcessing, state
// and texts there, as the VST3 workflow expects.

#include "support/JuceEnvironment.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace ferrowen::vst3test
{
    inline juce::File builtBundle()
    {
        return juce::File (FERROWEN_VST3_BUNDLE_PATH);
    }

    inline juce::OwnedArray<juce::PluginDescription> describeBuiltBundle()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> descriptions;
        format.findAllTypesForFile (descriptions, builtBundle().getFullPathName());
        return descriptions;
    }

    // The host's idea of the transport, reported to the plug-in with every block.
    using HostTransport = test::FakePlayHead;

    // Plain values of the five parameters in their own units, turned into the
    // normalised values a VST3 host exchanges with the plug-in.
    struct ParameterRange
    {
        juce::String name;
        juce::NormalisableRange<float> range;
    };

    inline const std::vector<ParameterRange>& parameterRanges()
    {
        static const std::vector<ParameterRange> ranges {
            { "Time Free", { 20.0f, 2000.0f, 1.0f, 1.0f } },
            { "Time BPM",  { 0.0f, 19.0f, 1.0f, 1.0f } },
            { "Sync",      { 0.0f, 1.0f, 1.0f, 1.0f } },
            { "Filter",    { 20.0f, 20000.0f, 0.01f, 0.3f } },
            { "Mix",       { 0.0f, 100.0f, 0.01f, 1.0f } },
        };
        return ranges;
    }

    inline float normalised (const juce::String& parameterName, float plainValue)
    {
        for (const auto& entry : parameterRanges())
            if (entry.name == parameterName)
                return entry.range.convertTo0to1 (plainValue);

        ADD_FAILURE() << "no parameter named " << parameterName;
        return 0.0f;
    }

    // One instance of the built module, created, laid out and activated the
    // way JUCE's own host does it.
    class HostedPlugin
    {
    public:
        explicit HostedPlugin (int channels = 2, double sampleRate = 48000.0, int maximumBlockSize = 512)
        {
            const auto descriptions = describeBuiltBundle();

            if (descriptions.isEmpty())
                throw std::runtime_error ("the built bundle describes no plug-in");

            juce::VST3PluginFormat format;
            juce::String error;
            instance = format.createInstanceFromDescription (*descriptions[0], sampleRate, maximumBlockSize, error);

            if (instance == nullptr)
                throw std::runtime_error (("cannot instantiate the built bundle: " + error).toStdString());

            if (! instance->setBusesLayout (layoutFor (channels)))
                throw std::runtime_error ("the hosted instance refused a layout it should take");

            instance->setPlayHead (&transport);
            instance->prepareToPlay (sampleRate, maximumBlockSize);
        }

        ~HostedPlugin()
        {
            if (instance != nullptr)
                instance->releaseResources();
        }

        static juce::AudioProcessor::BusesLayout layoutFor (int channels)
        {
            const auto set = juce::AudioChannelSet::canonicalChannelSet (channels);
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (set);
            layout.outputBuses.add (set);
            return layout;
        }

        juce::AudioProcessorParameter& parameter (const juce::String& name) const
        {
            for (auto* candidate : instance->getParameters())
                if (candidate->getName (128) == name)
                    return *candidate;

            throw std::runtime_error (("no hosted parameter named " + name).toStdString());
        }

        // As host automation: the value reaches the plug-in with the next block.
        void setPlain (const juce::String& name, float plainValue)
        {
            parameter (name).setValue (normalised (name, plainValue));
        }

        // Audio thread of the host.
        void process (juce::AudioBuffer<float>& block)
        {
            juce::MidiBuffer midi;
            instance->processBlock (block, midi);
        }

        // Runs the whole signal through in blocks of blockSize and returns the output.
        juce::AudioBuffer<float> processInBlocks (const juce::AudioBuffer<float>& input, int blockSize)
        {
            juce::AudioBuffer<float> output;
            output.makeCopyOf (input);

            for (int start = 0; start < output.getNumSamples(); start += blockSize)
            {
                const auto length = juce::jmin (blockSize, output.getNumSamples() - start);
                juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
                process (block);
            }

            return output;
        }

        HostTransport transport;   // outlives the instance that points to it
        std::unique_ptr<juce::AudioPluginInstance> instance;
    };

    using test::noiseBlock;
    using test::buffersEqual;
}
