/*
 * Switches a ready HostedPlugin's audio on directly through its processor and component,
 * separately from HostedPlugin::prepare, and feeds it blocks of noise. The constructor sets stereo
 * buses, 44.1 kHz and a 512-sample maximum, then activation; the destructor turns processing and
 * activation off only if all of that succeeded. Each block's parameter values go through a
 * short-lived BlockStartChanges object that shows every pair as a read-only queue with one point
 * at offset 0. The plug-in is held by reference, so it must outlive this object.
 */
#include "HostedProcessing.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <cmath>
#include <cstring>

namespace ferrowen::test
{
    using namespace Steinberg;

    namespace
    {
        // Used both for the processing set-up and for each block's process context.
        constexpr double sampleRate = 44100.0;

        // The parameter changes a host hands to process(): one value per
        // parameter, at the block's first sample. Lives for one call.
        class BlockStartChanges final : public Vst::IParameterChanges
        {
        public:
            // One queue per pair, in the order given; a repeated id gives two separate queues,
            // e.g. {{3, 0.1}, {3, 0.9}} yields two queues for parameter 3.
            explicit BlockStartChanges (const HostedProcessing::Changes& changes)
            {
                for (const auto& [id, value] : changes)
                    queues.emplace_back (id, value);
            }

            tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
            {
                return answer (this, Vst::IParameterChanges_iid, iid, obj);
            }

            // Fixed counts: the object lives on the stack for one process call and is never
            // deleted through release.
            uint32 PLUGIN_API addRef() override  { return 1; }
            uint32 PLUGIN_API release() override { return 1; }

            int32 PLUGIN_API getParameterCount() override { return static_cast<int32> (queues.size()); }

            Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
            {
                // An index outside 0..count-1 returns null rather than reading past the vector.
                return index >= 0 && index < getParameterCount() ? &queues[static_cast<size_t> (index)] : nullptr;
            }

            // Read-only: the plug-in cannot add a queue, and gets index -1 and null.
            Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32& index) override
            {
                index = -1;
                return nullptr;
            }

        private:
            class Queue final : public Vst::IParamValueQueue
            {
            public:
                Queue (Vst::ParamID idToUse, Vst::ParamValue valueToUse) : id (idToUse), value (valueToUse) {}

                tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
                {
                    return answer (this, Vst::IParamValueQueue_iid, iid, obj);
                }

                uint32 PLUGIN_API addRef() override  { return 1; }
                uint32 PLUGIN_API release() override { return 1; }

                Vst::ParamID PLUGIN_API getParameterId() override { return id; }
                int32 PLUGIN_API getPointCount() override { return 1; }

                // The queue holds exactly one point, at sample offset 0; any other index is
                // refused.
                tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& valueOut) override
                {
                    if (index != 0)
                        return kResultFalse;

                    sampleOffset = 0;
                    valueOut = value;
                    return kResultTrue;
                }

                tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32& index) override
                {
                    index = -1;
                    return kResultFalse;
                }

            private:
                Vst::ParamID id;
                Vst::ParamValue value;
            };

            // Shared queryInterface: answers with self for the type's own interface ID or
            // FUnknown's, comparing the whole TUID, and clears obj for anything else.
            template <typename Interface>
            static tresult answer (Interface* self, const TUID own, const TUID iid, void** obj)
            {
                if (std::memcmp (iid, own, sizeof (TUID)) == 0 || std::memcmp (iid, FUnknown_iid, sizeof (TUID)) == 0)
                {
                    *obj = self;
                    return kResultOk;
                }

                *obj = nullptr;
                return kNoInterface;
            }

            // The vector is filled only in the constructor, so pointers from getParameterData stay
            // valid for the object's life.
            std::vector<Queue> queues;
        };
    }

    HostedProcessing::HostedProcessing (HostedPlugin& pluginToDrive) : plugin (pluginToDrive)
    {
        // If the plug-in is not ready, active stays false and every later block is refused.
        if (! plugin.isReady())
            return;

        Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maximumBlockSize, sampleRate };

        // The chain stops at the first refusal; later steps are not attempted and active stays
        // false.
        active = plugin.processor->setBusArrangements (&stereo, 1, &stereo, 1) == kResultTrue
              && plugin.component->activateBus (Vst::kAudio, Vst::kInput, 0, true) == kResultOk
              && plugin.component->activateBus (Vst::kAudio, Vst::kOutput, 0, true) == kResultOk
              && plugin.processor->setupProcessing (setup) == kResultOk
              && plugin.component->setActive (true) == kResultOk;

        if (active)
            plugin.processor->setProcessing (true);
    }

    // Undoes in reverse order: processing off, then the component deactivated.
    HostedProcessing::~HostedProcessing()
    {
        if (! active)
            return;

        plugin.processor->setProcessing (false);
        plugin.component->setActive (false);
    }

    bool HostedProcessing::processesFiniteAudio (int numSamples, const Changes& changes)
    {
        // Block lengths from 0 to 512 are accepted; 513 or a negative length returns false without
        // processing.
        if (! active || numSamples < 0 || numSamples > maximumBlockSize)
            return false;

        // Two channels, matching the stereo arrangement set in the constructor.
        std::vector<std::vector<float>> input (2, std::vector<float> (static_cast<size_t> (numSamples)));
        std::vector<std::vector<float>> output (2, std::vector<float> (static_cast<size_t> (numSamples)));

        for (auto& channel : input)
            for (auto& sample : channel)
            {
                // A linear congruential step on state that persists across calls, so each block
                // continues the noise sequence of the previous one.
                noiseState = noiseState * 1664525u + 1013904223u;
                // With a 32-bit unsigned, the top 24 bits give 0..16777215; dividing by 8388608
                // maps that to 0..<2, and subtracting 1 gives [-1, 1), e.g. 16777215 becomes about
                // 0.99999988.
                sample = static_cast<float> (noiseState >> 8) / 8388608.0f - 1.0f;
            }

        float* inputs[] { input[0].data(), input[1].data() };
        float* outputs[] { output[0].data(), output[1].data() };

        Vst::AudioBusBuffers inputBus, outputBus;
        inputBus.numChannels = outputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputs;
        outputBus.channelBuffers32 = outputs;

        Vst::ProcessContext context {};
        context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid;
        context.sampleRate = sampleRate;
        context.projectTimeSamples = samplePosition;
        context.tempo = 120.0;

        // Lives on the stack until this function returns, so the plug-in may read it only during
        // process.
        BlockStartChanges inputChanges (changes);

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = numSamples;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
        data.inputParameterChanges = &inputChanges;
        data.processContext = &context;

        // A failed call leaves the sample position where it was.
        if (plugin.processor->process (data) != kResultOk)
            return false;

        // Project time advances even if the output later turns out not to be finite.
        samplePosition += numSamples;

        // Any NaN or infinity in either channel makes the block count as failed.
        for (const auto& channel : output)
            for (const auto sample : channel)
                if (! std::isfinite (sample))
                    return false;

        return true;
    }
}
