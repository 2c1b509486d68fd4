/*
 * Implements a growable IParameterChanges for the host's side of process(): one queue per
 * parameter id, each holding (offset, value) points in the order they were added. set goes through
 * addParameterData, which reuses an existing queue for the id, so repeated sets for the same id
 * add points to that queue instead of making new queues. Points are not sorted by offset.
 */
#include "ParameterChanges.h"

namespace ferrowen::test
{
    using namespace Steinberg;

    tresult PLUGIN_API ParameterValueQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
    {
        // An out-of-range index returns kResultFalse and leaves the output arguments untouched.
        if (index < 0 || index >= getPointCount())
            return kResultFalse;

        sampleOffset = points[static_cast<size_t> (index)].offset;
        value = points[static_cast<size_t> (index)].value;
        return kResultOk;
    }

    tresult PLUGIN_API ParameterValueQueue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
    {
        // The new point's index is the count before the push; points are appended, not placed by
        // offset.
        index = getPointCount();
        points.push_back ({ sampleOffset, value });
        return kResultOk;
    }

    void ParameterChanges::set (Vst::ParamID id, double normalisedValue)
    {
        int32 queueIndex = 0, pointIndex = 0;
        // Example: set(5, 0.2) then set(5, 0.7) gives one queue for id 5 holding two points at
        // offset 0.
        addParameterData (id, queueIndex)->addPoint (0, normalisedValue, pointIndex);
    }

    Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
    {
        if (index < 0 || index >= getParameterCount())
            return nullptr;

        return &queues[static_cast<size_t> (index)];
    }

    Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
    {
        // Linear search by id; a match returns the existing queue and its index.
        for (size_t i = 0; i < queues.size(); ++i)
        {
            if (queues[i].getParameterId() == id)
            {
                index = static_cast<int32> (i);
                return &queues[i];
            }
        }

        // A new queue gets the index equal to the previous count and is appended at the end.
        index = getParameterCount();
        return &queues.emplace_back (id);
    }
}
