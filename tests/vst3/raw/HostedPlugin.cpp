/*
 * Runs one plug-in instance through a host's set-up and block processing. The constructor creates
 * and initialises the first audio-effect component and its edit controller, connects them both
 * ways and loads the component's state into the controller. Any early return leaves later members
 * null, so callers check isReady before anything else. prepare must succeed before process will
 * run a block; release and the destructor undo activation. setParameter queues changes in
 * pendingChanges, and the next process call hands them to the plug-in and then empties the queue.
 */
#include "HostedPlugin.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <cstring>

namespace ferrowen::test
{
    using namespace Steinberg;

    HostedPlugin::HostedPlugin (IPluginFactory& factory)
    {
        // Only the first class whose category matches kVstAudioEffectClass is created; if no class
        // matches, component stays null and the check below returns early.
        for (int32 i = 0; i < factory.countClasses(); ++i)
        {
            PClassInfo info;

            if (factory.getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            {
                component = createInstance<Vst::IComponent> (factory, info.cid, Vst::IComponent_iid);
                break;
            }
        }

        // The component is initialised with a null host context; from here each early return
        // leaves processor, controller or the connections null, so isReady reports false.
        if (component == nullptr || component->initialize (nullptr) != kResultOk)
            return;

        // The processor is the component object seen through IAudioProcessor, not a separate
        // instance.
        processor = queryAs<Vst::IAudioProcessor> (component, Vst::IAudioProcessor_iid);

        // Zero-initialised, then filled by getControllerClassId, which names the class the factory
        // must create for the controller.
        TUID controllerId {};

        if (component->getControllerClassId (controllerId) != kResultOk)
            return;

        controller = createInstance<Vst::IEditController> (factory, controllerId, Vst::IEditController_iid);

        if (controller == nullptr || controller->initialize (nullptr) != kResultOk)
            return;

        componentConnection = queryAs<Vst::IConnectionPoint> (component, Vst::IConnectionPoint_iid);
        controllerConnection = queryAs<Vst::IConnectionPoint> (controller, Vst::IConnectionPoint_iid);

        // Both sides are connected so messages can travel in either direction; the destructor
        // disconnects the same pair.
        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            componentConnection->connect (controllerConnection);
            controllerConnection->connect (componentConnection);
        }

        MemoryStream state;

        // getState leaves the stream's cursor at the end of what it wrote, so the rewind is needed
        // or the controller would read nothing.
        if (component->getState (&state) == kResultOk)
        {
            state.seek (0, IBStream::kIBSeekSet, nullptr);
            controller->setComponentState (&state);
        }
    }

    HostedPlugin::~HostedPlugin()
    {
        // Processing is stopped and the component deactivated before the pair is disconnected and
        // terminated.
        release();

        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            componentConnection->disconnect (controllerConnection);
            controllerConnection->disconnect (componentConnection);
        }

        // The controller is terminated before the component, the reverse of the order they were
        // initialised in.
        if (controller != nullptr)
            controller->terminate();

        if (component != nullptr)
            component->terminate();
    }

    std::vector<char> HostedPlugin::saveState()
    {
        MemoryStream stream;
        // EXPECT_EQ records a test failure without returning, so the bytes written so far are
        // still returned.
        EXPECT_EQ (component->getState (&stream), kResultOk);
        return stream.bytes();
    }

    // The host's order: the component takes the state, then the controller
    // follows the component. The SDK's base controller answers kNotImplemented
    // after taking the values over, so hosts do not judge its result.
    void HostedPlugin::restoreState (const std::vector<char>& state)
    {
        // Each side gets its own stream over a copy of the bytes, so both start reading at
        // position 0.
        MemoryStream forComponent (state);
        EXPECT_EQ (component->setState (&forComponent), kResultOk);

        MemoryStream forController (state);
        controller->setComponentState (&forController);
    }

    bool HostedPlugin::setParameter (Vst::ParamID id, double normalisedValue)
    {
        // The change is queued as a point at offset 0 for the next block; setting the same id
        // twice before a block adds a second point to that id's queue. The return value reflects
        // only the controller's answer.
        pendingChanges.set (id, normalisedValue);
        return controller->setParamNormalized (id, normalisedValue) == kResultOk;
    }

    bool HostedPlugin::prepare (double sampleRate, int maximumBlockSize, int numChannels)
    {
        // Deactivates first, so preparing an active instance again changes arrangements only while
        // it is inactive.
        release();

        // Any count other than 1 selects stereo, while preparedChannels keeps the number given,
        // which process compares against.
        auto arrangement = numChannels == 1 ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo;

        if (processor->setBusArrangements (&arrangement, 1, &arrangement, 1) != kResultTrue)
            return false;

        // Hosts switch on the buses they feed; the plug-in leaves an inactive bus silent.
        if (component->activateBus (Vst::kAudio, Vst::kInput, 0, true) != kResultOk
            || component->activateBus (Vst::kAudio, Vst::kOutput, 0, true) != kResultOk)
            return false;

        // Fields in order: process mode, sample size, maximum samples per block, sample rate.
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maximumBlockSize, sampleRate };

        if (processor->setupProcessing (setup) != kResultOk || component->setActive (true) != kResultOk)
            return false;

        active = true;
        processor->setProcessing (true);
        preparedSampleRate = sampleRate;
        preparedChannels = numChannels;
        // Project time starts again at sample 0 after every prepare.
        samplePosition = 0;
        return true;
    }

    void HostedPlugin::release()
    {
        if (! active)
            return;

        processor->setProcessing (false);
        component->setActive (false);
        active = false;
    }

    bool HostedPlugin::process (const Channels& input, Channels& output, const Transport& transport)
    {
        // A block is refused before prepare or when its channel count differs, e.g. one channel
        // after preparing two.
        if (! active || static_cast<int> (input.size()) != preparedChannels)
            return false;

        // The block length comes from the first channel; an empty channel list gives a block of 0
        // samples.
        const auto numSamples = input.empty() ? 0 : input.front().size();

        // The plug-in gets writable input buffers of its own, separate from the output, and the
        // caller's input stays untouched.
        Channels inputCopy (input);
        // The output is resized to the input's shape and zeroed on every call, replacing what it
        // held.
        output.assign (input.size(), std::vector<float> (numSamples, 0.0f));

        std::vector<float*> inputPointers, outputPointers;
        for (auto& channel : inputCopy)  inputPointers.push_back (channel.data());
        for (auto& channel : output)     outputPointers.push_back (channel.data());

        Vst::AudioBusBuffers inputBus, outputBus;
        inputBus.numChannels = preparedChannels;
        inputBus.channelBuffers32 = inputPointers.data();
        outputBus.numChannels = preparedChannels;
        outputBus.channelBuffers32 = outputPointers.data();

        Vst::ProcessContext context {};
        // Tempo is always flagged valid; the playing flag follows the transport.
        context.state = Vst::ProcessContext::kTempoValid | (transport.playing ? Vst::ProcessContext::kPlaying : 0);
        context.sampleRate = preparedSampleRate;
        context.projectTimeSamples = samplePosition;
        context.tempo = transport.tempo;
        context.timeSigNumerator = 4;
        context.timeSigDenominator = 4;

        // Collects any changes the plug-in reports during the block; they are dropped on return.
        ParameterChanges outputChanges;

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = static_cast<int32> (numSamples);
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
        data.inputParameterChanges = &pendingChanges;
        data.outputParameterChanges = &outputChanges;
        data.processContext = &context;

        const auto result = processor->process (data);
        // Queued changes are cleared whether or not process succeeded, so each change reaches at
        // most one block.
        pendingChanges.clear();

        // Project time advances only while playing: blocks of 512 give positions 0, 512, 1024.
        if (transport.playing)
            samplePosition += static_cast<int64> (numSamples);

        return result == kResultOk;
    }
}
