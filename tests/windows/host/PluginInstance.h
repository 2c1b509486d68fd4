#pragma once

#include "HostInterfaces.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <optional>
#include <string>
#include <vector>

// What the host tells the plug-in about its transport for each block.
struct Transport
{
    double tempo = 120.0;
    bool playing = true;
};

// One plug-in instance as a host sets it up: component and edit controller
// from the factory, initialised and connected to each other, then buses,
// processing set-up, activation, and blocks of audio with parameter changes.
class PluginInstance
{
public:
    explicit PluginInstance (Steinberg::IPluginFactory& factory);
    ~PluginInstance();

    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

    bool isValid() const { return error.empty(); }
    const std::string& getError() const { return error; }

    Steinberg::Vst::IComponent& getComponent() { return *component; }
    Steinberg::Vst::IEditController& getController() { return *controller; }

    // The controller's ID of the parameter with this title, if there is one.
    std::optional<Steinberg::Vst::ParamID> findParameter (const std::string& title);

    // Sets a parameter (by title) for the next processed block, as host automation does.
    bool setParameter (const std::string& title, double normalisedValue);

    // Buses, processing set-up and activation; false if the plug-in refuses any of it.
    bool prepare (double sampleRate, int maximumBlockSize, int numChannels);
    void release();

    // Processes one block; output gets the block's samples channel by channel.
    bool process (const std::vector<std::vector<float>>& input,
                  std::vector<std::vector<float>>& output,
                  const Transport& transport);

    std::vector<char> getState();
    bool setState (const std::vector<char>& state);

private:
    std::string error;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;

    ParameterChanges pendingChanges;
    double preparedSampleRate = 0.0;
    int preparedChannels = 0;
    bool active = false;
    Steinberg::int64 samplePosition = 0;
};
