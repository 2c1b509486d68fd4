#pragma once

#include "HostObject.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <deque>
#include <vector>

namespace ferrowen::test
{
    // One parameter's changes within a block, as the host hands them to process().
    class ParameterValueQueue final : public HostObject<Steinberg::Vst::IParamValueQueue>
    {
    public:
        explicit ParameterValueQueue (Steinberg::Vst::ParamID id)
            : HostObject (Steinberg::Vst::IParamValueQueue_iid), parameterId (id) {}

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return parameterId; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32> (points.size()); }
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                                Steinberg::int32& index) override;

    private:
        struct Point { Steinberg::int32 offset; Steinberg::Vst::ParamValue value; };

        Steinberg::Vst::ParamID parameterId;
        std::vector<Point> points;
    };

    // The changes of all parameters within a block: one queue per parameter.
    class ParameterChanges final : public HostObject<Steinberg::Vst::IParameterChanges>
    {
    public:
        ParameterChanges() : HostObject (Steinberg::Vst::IParameterChanges_iid) {}

        void clear() { queues.clear(); }

        // Sets the parameter to a normalised value at the start of the block.
        void set (Steinberg::Vst::ParamID id, double normalisedValue);

        Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32> (queues.size()); }
        Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                       Steinberg::int32& index) override;

    private:
        std::deque<ParameterValueQueue> queues;   // a deque keeps handed-out queues in place
    };
}
