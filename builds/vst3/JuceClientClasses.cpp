// JUCE's VST3 client is compiled here instead of from its own file (which
// Vst3Module.cmake leaves out of the build), so that classes of ours can derive
// from its audio component and edit controller.
#include <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>

#include "BlockChunks.h"
#include "ComponentState.h"
#include "FiniteParameterChanges.h"
#include "JuceClientClasses.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if JucePlugin_Build_VST3

namespace ferrowen::vst3
{
    using namespace Steinberg;

    namespace
    {
        class CheckedInputComponent final : public juce::JuceVST3Component
        {
        public:
            using JuceVST3Component::JuceVST3Component;

            // JUCE's reading of the stream keeps only the last chunk of a
            // stream that hands its data over piecemeal, and its reading of the
            // trailer trusts the private-data size; it is given the whole state
            // in memory with a trailer it reads safely.
            tresult PLUGIN_API setState (IBStream* state) override
            {
                if (state == nullptr)
                    return kInvalidArgument;

                auto whole = readWholeState (*state);

                if (! whole.has_value())
                    return kResultFalse;

                const auto checked = withIntactTrailer (std::move (*whole));
                StateStream stream (checked);
                return JuceVST3Component::setState (&stream);
            }

            // Audio thread.
            tresult PLUGIN_API process (Vst::ProcessData& data) override
            {
                auto checked = data;

                if (data.inputParameterChanges != nullptr)
                {
                    finiteChanges.view (*data.inputParameterChanges);
                    checked.inputParameterChanges = &finiteChanges;
                }

                const auto preparedLength = getPluginInstance().getBlockSize();
                const auto usable = hasUsableBuses (data);

                if (usable && data.numSamples >= 0 && data.numSamples <= preparedLength)
                    return JuceVST3Component::process (checked);

                // JUCE's client copies the block into buffers of the prepared
                // size and would write past them: a longer block plays as a run
                // of blocks that fit.
                if (usable && chunks.start (checked, preparedLength))
                {
                    tresult result = kResultOk;

                    while (chunks.hasNext())
                        if (const auto chunkResult = JuceVST3Component::process (chunks.next()); chunkResult != kResultOk)
                            result = chunkResult;

                    return result;
                }

                // Buses JUCE cannot read, a negative length, or more buses or
                // channels than a split can hold: the block plays silence, and
                // its parameter changes still count, handed over the way JUCE
                // takes them without audio.
                silenceOutputs (data);
                checked.numSamples = 0;
                checked.numInputs = 0;
                checked.numOutputs = 0;
                JuceVST3Component::process (checked);
                return kResultFalse;
            }

        private:
            // JUCE's client reads a bus list whenever its count is above zero,
            // and takes a bus's channel count as it stands.
            static bool hasUsableBuses (const Vst::ProcessData& data) noexcept
            {
                const auto usable = [] (const Vst::AudioBusBuffers* buses, int32 numBuses)
                {
                    if (numBuses <= 0)
                        return true;

                    if (buses == nullptr)
                        return false;

                    return std::all_of (buses, buses + numBuses, [] (const auto& bus) { return bus.numChannels >= 0; });
                };

                return usable (data.inputs, data.numInputs) && usable (data.outputs, data.numOutputs);
            }

            static void silenceOutputs (Vst::ProcessData& data) noexcept
            {
                if (data.outputs == nullptr || data.numSamples <= 0)
                    return;

                const auto numSamples = static_cast<size_t> (data.numSamples);

                for (int32 bus = 0; bus < data.numOutputs; ++bus)
                {
                    auto& buffers = data.outputs[bus];

                    for (int32 channel = 0; channel < buffers.numChannels; ++channel)
                    {
                        if (data.symbolicSampleSize == Vst::kSample64 && buffers.channelBuffers64 != nullptr
                            && buffers.channelBuffers64[channel] != nullptr)
                            std::fill_n (buffers.channelBuffers64[channel], numSamples, 0.0);
                        else if (data.symbolicSampleSize == Vst::kSample32 && buffers.channelBuffers32 != nullptr
                                 && buffers.channelBuffers32[channel] != nullptr)
                            std::fill_n (buffers.channelBuffers32[channel], numSamples, 0.0f);
                    }

                    if (buffers.numChannels > 0)
                        buffers.silenceFlags = buffers.numChannels >= 64 ? ~uint64 (0) : (uint64 (1) << buffers.numChannels) - 1;
                }
            }

            FiniteParameterChanges finiteChanges;
            BlockChunks chunks;
        };

        // JUCE's parameters limit a host's value to 0..1 with jlimit, which
        // passes NaN on: the controller kept it, answered it back to the host,
        // which showed "nan" while the processor played on with the old value.
        // The texts went the same way: a host asking for the text of NaN was
        // shown "nan" or "nan Hz". A value that is not finite is no value a
        // parameter can hold, so it has no text either.
        class FiniteValueController final : public juce::JuceVST3EditController
        {
        public:
            using JuceVST3EditController::JuceVST3EditController;

            tresult PLUGIN_API setParamNormalized (Vst::ParamID id, Vst::ParamValue value) override
            {
                if (! std::isfinite (value))
                    return kResultFalse;

                return JuceVST3EditController::setParamNormalized (id, value);
            }

            tresult PLUGIN_API getParamStringByValue (Vst::ParamID id, Vst::ParamValue value, Vst::String128 text) override
            {
                if (! std::isfinite (value))
                {
                    if (text != nullptr)
                        text[0] = 0;

                    return kResultFalse;
                }

                return JuceVST3EditController::getParamStringByValue (id, value, text);
            }
        };

        bool sameId (FIDString a, const FUID& b)
        {
            return std::memcmp (a, b.toTUID(), sizeof (TUID)) == 0;
        }
    }

    bool isJuceClientClass (FIDString classId)
    {
        return classId != nullptr
            && (sameId (classId, juce::JuceVST3Component::iid) || sameId (classId, juce::JuceVST3EditController::iid));
    }

    tresult createJuceClientClass (FUnknown* hostContext, FIDString classId, FIDString iid, void** obj)
    {
        *obj = nullptr;

        // What JUCE's factory holds around creating one of its classes.
        juce::ScopedJuceInitialiser_GUI libraryInitialiser;
       #if JUCE_LINUX || JUCE_BSD
        juce::SharedResourcePointer<juce::MessageThread> messageThread;
       #endif

        juce::VSTComSmartPtr<Vst::IHostApplication> host;
        host.loadFrom (hostContext);

        FUnknown* instance = nullptr;

        if (sameId (classId, juce::JuceVST3Component::iid))
            instance = static_cast<Vst::IAudioProcessor*> (new CheckedInputComponent (host.get()));
        else
            instance = static_cast<Vst::IEditController*> (new FiniteValueController (host.get()));

        const auto result = instance->queryInterface (reinterpret_cast<const Steinberg::int8*> (iid), obj);
        instance->release();
        return result;
    }
}

#endif
