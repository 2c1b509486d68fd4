/*
 * Helpers for tests that link the plug-in's processor: they read and set its five parameters by ID
 * in their own units, prepare it as a host would with a fake play head, and move its state in and
 * out as plain bytes. setParameter normalises each value and notifies the host, so tree listeners
 * and the raw atomic values follow; parameterValue reads those raw values back. ParameterValues
 * gathers all five for exact comparison and readable gtest output. stateBlob builds the same
 * layout that savedState returns, so tests can feed hand-written texts to restoreState.
 */
#pragma once

#include "JuceEnvironment.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace ferrowen::test
{
    inline void setParameter (MGFerrowenReverseEffectAudioProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        // setValueNotifyingHost takes a 0..1 value, so the plain value is first mapped through the
        // parameter's own range.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    inline float parameterValue (MGFerrowenReverseEffectAudioProcessor& processor, const juce::String& id)
    {
        // The raw value is already in the parameter's own units, so no conversion back is needed.
        return processor.parameters.getRawParameterValue (id)->load();
    }

    // A processor as a host sees it after activation, with a play head installed.
    struct PreparedProcessor
    {
        explicit PreparedProcessor (double sampleRate = 44100.0, int blockSize = 512, int channels = 2)
        {
            // One channel gives a mono layout; any other count gives stereo, with input and output
            // alike.
            const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
            processor.setPlayConfigDetails (channels, channels, sampleRate, blockSize);
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (set);
            layout.outputBuses.add (set);
            processor.setBusesLayout (layout);
            // The play head is installed before prepareToPlay, so the first processBlock already
            // sees the FakePlayHead's tempo and transport.
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (sampleRate, blockSize);
        }

        void process (juce::AudioBuffer<float>& block)
        {
            // processBlock needs a MIDI buffer; a fresh empty one is passed with each block.
            juce::MidiBuffer midi;
            processor.processBlock (block, midi);
        }

        MGFerrowenReverseEffectAudioProcessor processor;
        FakePlayHead playHead;
    };

    // The five parameter values in their own units, in host order.
    struct ParameterValues
    {
        float timeFree, timeBpm, sync, filter, mix;

        bool operator== (const ParameterValues& other) const
        {
            // Floats are compared exactly, so a value that drifts by one ulp in a save and restore
            // counts as different.
            return timeFree == other.timeFree && timeBpm == other.timeBpm && sync == other.sync
                && filter == other.filter && mix == other.mix;
        }

        bool operator!= (const ParameterValues& other) const { return ! operator== (other); }

        friend void PrintTo (const ParameterValues& v, std::ostream* os)
        {
            // Nine significant digits tell any two floats apart, so two values that differ never
            // print the same.
            os->precision (9);
            *os << "{ timeFree " << v.timeFree << ", timeBpm " << v.timeBpm << ", sync " << v.sync
                << ", filter " << v.filter << ", mix " << v.mix << " }";
        }
    };

    inline ParameterValues parameterValues (MGFerrowenReverseEffectAudioProcessor& processor)
    {
        return { parameterValue (processor, "timeFree"), parameterValue (processor, "timeBpm"),
                 parameterValue (processor, "sync"),     parameterValue (processor, "filter"),
                 parameterValue (processor, "mix") };
    }

    inline void setParameters (MGFerrowenReverseEffectAudioProcessor& processor, const ParameterValues& v)
    {
        // Each call notifies on its own, so listeners see the changes one at a time in this order.
        setParameter (processor, "timeFree", v.timeFree);
        setParameter (processor, "timeBpm", v.timeBpm);
        setParameter (processor, "sync", v.sync);
        setParameter (processor, "filter", v.filter);
        setParameter (processor, "mix", v.mix);
    }

    inline std::vector<char> savedState (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        // The bytes are copied out, so the returned vector outlives the MemoryBlock.
        const auto* bytes = static_cast<const char*> (blob.getData());
        return { bytes, bytes + blob.getSize() };
    }

    // Hands the bytes over in a heap block of exactly their size, so that
    // AddressSanitizer reports any read beyond sizeInBytes.
    inline void restoreState (juce::AudioProcessor& processor, const std::vector<char>& bytes)
    {
        auto exact = std::make_unique<char[]> (bytes.size());
        std::copy (bytes.begin(), bytes.end(), exact.get());
        processor.setStateInformation (exact.get(), static_cast<int> (bytes.size()));
    }

    // A state blob written by hand: magic, little-endian text length, text, zero.
    inline std::vector<char> stateBlob (const std::string& text)
    {
        const auto length = static_cast<juce::uint32> (text.size());
        std::string blob ("VC2!");

        // Lowest byte first: a length of 300 (0x12C) gives 0x2C, 0x01, 0x00, 0x00.
        for (int shift = 0; shift < 32; shift += 8)
            blob += static_cast<char> ((length >> shift) & 0xff);

        blob += text;
        // The terminating zero follows the text and is not counted in the length field.
        blob += '\0';
        return { blob.begin(), blob.end() };
    }

    // Records which parameters called parameterChanged, in order.
    class ChangeRecorder : private juce::AudioProcessorValueTreeState::Listener
    {
    public:
        explicit ChangeRecorder (juce::AudioProcessorValueTreeState& stateToWatch) : state (stateToWatch)
        {
            // Registers for all five IDs; the destructor removes the same five from the same
            // state.
            for (auto* id : { "timeFree", "timeBpm", "sync", "filter", "mix" })
                state.addParameterListener (id, this);
        }

        ~ChangeRecorder() override
        {
            for (auto* id : { "timeFree", "timeBpm", "sync", "filter", "mix" })
                state.removeParameterListener (id, this);
        }

        juce::StringArray changed;

    private:
        // Appends once per callback, so a parameter that changes twice appears twice.
        void parameterChanged (const juce::String& id, float) override { changed.add (id); }

        juce::AudioProcessorValueTreeState& state;
    };
}
