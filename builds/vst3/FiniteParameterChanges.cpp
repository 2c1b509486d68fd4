/*
 * Wraps a host's parameter changes so that JUCE's client reads only finite values. Each
 * getParameterData call points the one shared FiniteQueue at the host's queue for that index and
 * returns it, so a queue pointer handed out earlier reads whichever queue was asked for last.
 * FiniteQueue::getPoint walks back from the asked point to the nearest finite one. Additions to
 * changes or queues are refused. view must be called before any read, since changes starts as
 * null.
 */
#include "FiniteParameterChanges.h"

#include <cmath>
#include <cstring>

namespace ferrowen::vst3
{
    using namespace Steinberg;

    namespace
    {
        template <typename Interface>
        tresult answerFor (Interface* object, const TUID iid, const TUID ownIid, void** obj)
        {
            // A null out-pointer is refused before anything is written through it.
            if (obj == nullptr)
                return kInvalidArgument;

            // The object is handed out without addRef, as both classes' counts are fixed at 1 and
            // need no balancing.
            if (std::memcmp (iid, ownIid, sizeof (TUID)) == 0 || std::memcmp (iid, FUnknown_iid, sizeof (TUID)) == 0)
            {
                *obj = object;
                return kResultOk;
            }

            *obj = nullptr;
            return kNoInterface;
        }
    }

    int32 PLUGIN_API FiniteParameterChanges::getParameterCount()
    {
        return changes->getParameterCount();
    }

    Vst::IParamValueQueue* PLUGIN_API FiniteParameterChanges::getParameterData (int32 index)
    {
        auto* queue = changes->getParameterData (index);

        // A null from the host passes on as null instead of pointing the view at nothing.
        if (queue == nullptr)
            return nullptr;

        current.view (*queue);
        return &current;
    }

    Vst::IParamValueQueue* PLUGIN_API FiniteParameterChanges::addParameterData (const Vst::ParamID&, int32& index)
    {
        index = -1;
        return nullptr;
    }

    tresult PLUGIN_API FiniteParameterChanges::queryInterface (const TUID iid, void** obj)
    {
        return answerFor<Vst::IParameterChanges> (this, iid, Vst::IParameterChanges_iid, obj);
    }

    Vst::ParamID PLUGIN_API FiniteParameterChanges::FiniteQueue::getParameterId()
    {
        return queue->getParameterId();
    }

    int32 PLUGIN_API FiniteParameterChanges::FiniteQueue::getPointCount()
    {
        return queue->getPointCount();
    }

    tresult PLUGIN_API FiniteParameterChanges::FiniteQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
    {
        // An index at or past the host's count is refused before the host is asked. A negative
        // index skips the loop and also ends in kResultFalse.
        if (index >= queue->getPointCount())
            return kResultFalse;

        // Example: points 0.2, 0.5 and NaN; asking for index 2 finds NaN, steps to index 1 and
        // answers 0.5 with point 1's sample offset.
        for (; index >= 0; --index)
        {
            int32 offset = 0;
            Vst::ParamValue pointValue = 0.0;
            const auto result = queue->getPoint (index, offset, pointValue);

            // A failing host read ends the walk with the host's own result.
            if (result != kResultTrue)
                return result;

            if (std::isfinite (pointValue))
            {
                sampleOffset = offset;
                value = pointValue;
                return kResultTrue;
            }
        }

        return kResultFalse;
    }

    tresult PLUGIN_API FiniteParameterChanges::FiniteQueue::addPoint (int32, Vst::ParamValue, int32& index)
    {
        index = -1;
        return kResultFalse;
    }

    tresult PLUGIN_API FiniteParameterChanges::FiniteQueue::queryInterface (const TUID iid, void** obj)
    {
        return answerFor<Vst::IParamValueQueue> (this, iid, Vst::IParamValueQueue_iid, obj);
    }
}
