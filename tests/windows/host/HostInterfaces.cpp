/*
 * Gives the test host byte streams and parameter-change queues to hand to the plug-in.
 * MemoryStream reads and writes a byte vector at a cursor that seek and tell move.
 * ParameterChanges keeps one ParameterValueQueue per parameter ID, and each queue stores its
 * points in the order they were added. A caller fills a ParameterChanges with set(), passes it to
 * the plug-in as the input changes of one block, and clears it before the next block.
 */
#include "HostInterfaces.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // Reads never fail; they just return fewer bytes. With 10 bytes stored and the cursor at 8, a
    // request for 5 copies 2. A cursor past the end gives 0, and a negative request is clamped to
    // 0.
    const auto available = std::max<int64> (0, static_cast<int64> (bytes.size()) - position);
    const auto count = static_cast<int32> (std::clamp<int64> (numBytes, 0, available));

    if (count > 0)
        std::memcpy (buffer, bytes.data() + position, static_cast<size_t> (count));

    position += count;

    if (numBytesRead != nullptr)
        *numBytesRead = count;

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;

    // Writing past the end grows the vector, and any gap is zero-filled. With 10 bytes stored and
    // the cursor seeked to 12, writing 4 resizes to 16 and leaves bytes 10 and 11 at zero.
    const auto end = static_cast<size_t> (position) + static_cast<size_t> (numBytes);

    if (end > bytes.size())
        bytes.resize (end);

    std::memcpy (bytes.data() + position, buffer, static_cast<size_t> (numBytes));
    position += numBytes;

    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    // kIBSeekSet leaves pos as an absolute offset; the other two modes add the cursor or the size.
    int64 target = pos;

    if (mode == kIBSeekCur)
        target += position;
    else if (mode == kIBSeekEnd)
        target += static_cast<int64> (bytes.size());

    // A negative target is refused and the cursor stays where it was; a target past the end is
    // allowed and only takes effect at the next read or write.
    if (target < 0)
        return kResultFalse;

    position = target;

    if (result != nullptr)
        *result = position;

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;

    *pos = position;
    return kResultOk;
}

tresult PLUGIN_API ParameterValueQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    // Valid indices run from 0 to the point count minus one; anything else leaves both outputs
    // unwritten.
    if (index < 0 || index >= getPointCount())
        return kResultFalse;

    sampleOffset = points[static_cast<size_t> (index)].offset;
    value = points[static_cast<size_t> (index)].value;
    return kResultOk;
}

tresult PLUGIN_API ParameterValueQueue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    index = getPointCount();
    // Points are appended as given, with no sorting and no check of the offset; the new point's
    // index is the count before the append.
    points.push_back ({ sampleOffset, value });
    return kResultOk;
}

void ParameterChanges::set (Vst::ParamID id, double normalisedValue)
{
    int32 queueIndex = 0, pointIndex = 0;
    // Each call adds a point at offset 0. Setting the same ID twice before a clear puts two points
    // in that ID's queue, and the later one comes last.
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
    // Looks up an existing queue for the ID first, so each ID gets only one queue.
    for (size_t i = 0; i < queues.size(); ++i)
    {
        if (queues[i].getParameterId() == id)
        {
            index = static_cast<int32> (i);
            return &queues[i];
        }
    }

    index = getParameterCount();
    // Earlier queues stay where they are when a new one is appended, so pointers already handed
    // out remain usable until clear().
    return &queues.emplace_back (id);
}
