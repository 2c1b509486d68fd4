#pragma once

#include "HostedPlugin.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <utility>
#include <vector>

namespace ferrowen::test
{
    // A hosted plug-in's audio switched on as a host does it (stereo, 44.1 kHz,
    // blocks of up to 512 samples) until destruction, fed with noise while the
    // transport plays at 120 BPM.
    class HostedProcessing
    {
    public:
        explicit HostedProcessing (HostedPlugin& pluginToDrive);
        ~HostedProcessing();

        HostedProcessing (const HostedProcessing&) = delete;
        HostedProcessing& operator= (const HostedProcessing&) = delete;

        bool isActive() const { return active; }

        // Processes a block of noise with these normalised parameter values
        // handed over at its first sample, as automation is. True when the call
        // succeeded and every output sample is finite.
        using Changes = std::vector<std::pair<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue>>;
        bool processesFiniteAudio (int numSamples, const Changes& changes = {});

        static constexpr int maximumBlockSize = 512;

    private:
        HostedPlugin& plugin;
        bool active = false;
        Steinberg::int64 samplePosition = 0;
        unsigned noiseState = 1;
    };
}
