// JUCE's VST3 client is compiled here instead of from its own file (which
// Vst3Module.cmake leaves out of the build), so that classes of ours can derive
// from its audio component and edit controller.
#include <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>

#include "ComponentState.h"
#include "FiniteParameterChanges.h"
#include "JuceClientClasses.h"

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
                if (data.inputParameterChanges == nullptr)
                    return JuceVST3Component::process (data);

                auto withFiniteChanges = data;
                finiteChanges.view (*data.inputParameterChanges);
                withFiniteChanges.inputParameterChanges = &finiteChanges;
                return JuceVST3Component::process (withFiniteChanges);
            }

        private:
            FiniteParameterChanges finiteChanges;
        };

        // JUCE's parameters limit a host's value to 0..1 with jlimit, which
        // passes NaN on: the controller kept it, answered it back to the host,
        // which showed "nan" while the processor played on with the old value.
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
