// JUCE's VST3 client is compiled here instead of from its own file (which
// Vst3Module.cmake leaves out of the build), so that a class of ours can derive
// from its audio component.
#include <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>

#include "ComponentState.h"
#include "StateCheckingComponent.h"

#include <cstring>
#include <utility>

#if JucePlugin_Build_VST3

namespace ferrowen::vst3
{
    namespace
    {
        class StateCheckingComponent final : public juce::JuceVST3Component
        {
        public:
            using JuceVST3Component::JuceVST3Component;

            // JUCE's reading of the stream keeps only the last chunk of a
            // stream that hands its data over piecemeal, and its reading of the
            // trailer trusts the private-data size; it is given the whole state
            // in memory with a trailer it reads safely.
            Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* state) override
            {
                if (state == nullptr)
                    return Steinberg::kInvalidArgument;

                auto whole = readWholeState (*state);

                if (! whole.has_value())
                    return Steinberg::kResultFalse;

                const auto checked = withIntactTrailer (std::move (*whole));
                StateStream stream (checked);
                return JuceVST3Component::setState (&stream);
            }
        };
    }

    bool isComponentClass (Steinberg::FIDString classId)
    {
        return classId != nullptr && std::memcmp (classId, juce::JuceVST3Component::iid.toTUID(), sizeof (Steinberg::TUID)) == 0;
    }

    Steinberg::tresult createComponent (Steinberg::FUnknown* hostContext, Steinberg::FIDString iid, void** obj)
    {
        *obj = nullptr;

        // What JUCE's factory holds around creating one of its classes.
        juce::ScopedJuceInitialiser_GUI libraryInitialiser;
       #if JUCE_LINUX || JUCE_BSD
        juce::SharedResourcePointer<juce::MessageThread> messageThread;
       #endif

        juce::VSTComSmartPtr<Steinberg::Vst::IHostApplication> host;
        host.loadFrom (hostContext);

        auto* component = new StateCheckingComponent (host.get());
        const auto result = component->queryInterface (reinterpret_cast<const Steinberg::int8*> (iid), obj);
        component->release();
        return result;
    }
}

#endif
