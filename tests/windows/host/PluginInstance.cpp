/*
 * Drives one VST3 plug-in the way a host does. The constructor picks the first audio-module class,
 * creates and initialises the component, and gets a controller either from the component itself or
 * from a separate class; a separate controller is connected to the component both ways and then
 * loaded from the component's state. prepare() must succeed before process(), which builds fresh
 * bus buffers and a process context for each call. Parameter values set by title reach the
 * controller at once and the processor with the next process() call. getState and setState move
 * state through MemoryStream, and the destructor tears everything down in reverse order.
 */
#include "PluginInstance.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <cstring>

using namespace Steinberg;

namespace
{
    template <typename Interface>
    Interface* queryFrom (FUnknown* object)
    {
        void* result = nullptr;

        // A successful queryInterface hands back an added reference, and releaseAndClear in the
        // destructor gives it back.
        if (object != nullptr && object->queryInterface (Interface::iid, &result) == kResultOk)
            return static_cast<Interface*> (result);

        return nullptr;
    }

    template <typename Interface>
    void releaseAndClear (Interface*& object)
    {
        if (object != nullptr)
            object->release();

        object = nullptr;
    }

    std::string toAscii (const Vst::String128 text)
    {
        std::string result;

        // Stops at the first zero or after 128 characters, with any character above 127 becoming
        // '?'.
        for (int i = 0; i < 128 && text[i] != 0; ++i)
            result += text[i] < 128 ? static_cast<char> (text[i]) : '?';

        return result;
    }
}

PluginInstance::PluginInstance (IPluginFactory& factory)
{
    // The first class of category "Audio Module Class" is the component.
    PClassInfo info {};
    bool found = false;

    // The !found test stops the loop at the first match, so info still holds that class's
    // description when the loop ends.
    for (int32 i = 0; i < factory.countClasses() && ! found; ++i)
        found = factory.getClassInfo (i, &info) == kResultOk
             && std::strcmp (info.category, kVstAudioEffectClass) == 0;

    if (! found)
    {
        error = "the factory offers no audio component";
        return;
    }

    void* created = nullptr;

    // Both the result and the pointer are checked, so a call that reports success but creates
    // nothing still fails.
    if (factory.createInstance (info.cid, Vst::IComponent::iid, &created) != kResultOk || created == nullptr)
    {
        error = "the factory did not create the component";
        return;
    }

    component = static_cast<Vst::IComponent*> (created);

    // Each failure records an error message and returns, leaving the members set up so far for the
    // destructor to release.
    if (component->initialize (nullptr) != kResultOk)
    {
        error = "the component did not initialise";
        return;
    }

    processor = queryFrom<Vst::IAudioProcessor> (component);
    controller = queryFrom<Vst::IEditController> (component);

    // When the component does not implement the controller itself, the controller is a separate
    // class that the component names by ID.
    if (controller == nullptr)
    {
        TUID controllerId {};
        created = nullptr;

        if (component->getControllerClassId (controllerId) == kResultOk
            && factory.createInstance (controllerId, Vst::IEditController::iid, &created) == kResultOk)
            controller = static_cast<Vst::IEditController*> (created);

        if (controller == nullptr || controller->initialize (nullptr) != kResultOk)
        {
            error = "no edit controller";
            return;
        }

        componentConnection = queryFrom<Vst::IConnectionPoint> (component);
        controllerConnection = queryFrom<Vst::IConnectionPoint> (controller);

        // Messages can only flow when both ends are connection points, and each end has to be
        // connected to the other.
        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            componentConnection->connect (controllerConnection);
            controllerConnection->connect (componentConnection);
        }
    }

    if (processor == nullptr)
        error = "the component has no audio processor";

    // The controller starts from the component's state, as in a host.
    if (isValid())
    {
        MemoryStream state;
        if (component->getState (&state) == kResultOk)
        {
            // getState left the cursor at the end, so without rewinding setComponentState would
            // read nothing.
            state.seek (0, IBStream::kIBSeekSet, nullptr);
            controller->setComponentState (&state);
        }
    }
}

PluginInstance::~PluginInstance()
{
    // Processing is stopped and the component deactivated before anything is disconnected or
    // terminated.
    release();

    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    releaseAndClear (componentConnection);
    releaseAndClear (controllerConnection);

    // The controller is terminated and released before the component, the reverse of how they were
    // created.
    if (controller != nullptr)
        controller->terminate();

    releaseAndClear (controller);
    releaseAndClear (processor);

    if (component != nullptr)
        component->terminate();

    releaseAndClear (component);
}

std::optional<Vst::ParamID> PluginInstance::findParameter (const std::string& title)
{
    // Linear search by title, comparing only the ASCII form; the first match wins, and no match
    // gives nullopt.
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};

        if (controller->getParameterInfo (i, info) == kResultOk && toAscii (info.title) == title)
            return info.id;
    }

    return std::nullopt;
}

bool PluginInstance::setParameter (const std::string& title, double normalisedValue)
{
    const auto id = findParameter (title);

    if (! id)
        return false;

    // The value is queued for the processor's next block and also set on the controller, so
    // getParamNormalized shows it right away.
    pendingChanges.set (*id, normalisedValue);
    controller->setParamNormalized (*id, normalisedValue);
    return true;
}

bool PluginInstance::prepare (double sampleRate, int maximumBlockSize, int numChannels)
{
    // Preparing again first deactivates a running instance, because the setup calls below are made
    // while the component is inactive.
    release();

    // One channel asks for mono, and any other count asks for stereo, on both input and output.
    Vst::SpeakerArrangement arrangement = numChannels == 1 ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo;

    // Only kResultTrue counts as accepted here.
    if (processor->setBusArrangements (&arrangement, 1, &arrangement, 1) != kResultTrue)
        return false;

    // Hosts switch on the buses they feed; the plug-in leaves an inactive bus silent.
    if (component->activateBus (Vst::kAudio, Vst::kInput, 0, true) != kResultOk
        || component->activateBus (Vst::kAudio, Vst::kOutput, 0, true) != kResultOk)
        return false;

    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maximumBlockSize, sampleRate };

    if (processor->setupProcessing (setup) != kResultOk)
        return false;

    if (component->setActive (true) != kResultOk)
        return false;

    active = true;
    processor->setProcessing (true);
    preparedSampleRate = sampleRate;
    preparedChannels = numChannels;
    // Project time starts again from 0 with each prepare.
    samplePosition = 0;
    return true;
}

void PluginInstance::release()
{
    if (! active)
        return;

    processor->setProcessing (false);
    component->setActive (false);
    active = false;
}

bool PluginInstance::process (const std::vector<std::vector<float>>& input,
                              std::vector<std::vector<float>>& output,
                              const Transport& transport)
{
    // Fails when prepare has not succeeded or the channel count differs from the prepared one. The
    // sample count comes from the first channel.
    if (! active || static_cast<int> (input.size()) != preparedChannels)
        return false;

    const auto numSamples = input.empty() ? 0 : input.front().size();

    // The host's buffers: input and output kept apart, as many hosts do.
    std::vector<std::vector<float>> inputCopy (input);
    // Output starts zeroed at the input's size, so any channel the plug-in leaves alone reads as
    // silence.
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
    // Tempo is always marked valid; the playing flag follows the transport. Time signature is
    // fixed at 4/4.
    context.state = Vst::ProcessContext::kTempoValid | (transport.playing ? Vst::ProcessContext::kPlaying : 0);
    context.sampleRate = preparedSampleRate;
    // The position only moves while playing: three playing blocks of 512 put the next block at
    // 1536, and stopped blocks leave it unchanged.
    context.projectTimeSamples = samplePosition;
    context.tempo = transport.tempo;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;

    // Whatever the plug-in reports as changed is dropped after the call.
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
    // Queued changes are applied to this block only and cleared even when process fails.
    pendingChanges.clear();

    if (transport.playing)
        samplePosition += static_cast<int64> (numSamples);

    return result == kResultOk;
}

std::vector<char> PluginInstance::getState()
{
    MemoryStream stream;

    // A failing getState gives an empty vector.
    if (component->getState (&stream) != kResultOk)
        return {};

    return stream.getBytes();
}

bool PluginInstance::setState (const std::vector<char>& state)
{
    // Component and controller each get their own stream, so each reads the state from the first
    // byte.
    MemoryStream forComponent (state);

    if (component->setState (&forComponent) != kResultOk)
        return false;

    // The SDK's base controller answers kNotImplemented after taking the values
    // over, so hosts do not judge the result; the values themselves are checked.
    MemoryStream forController (state);
    controller->setComponentState (&forController);
    return true;
}
