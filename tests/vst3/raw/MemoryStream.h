/*
 * An in-memory IBStream over a byte vector with a single cursor shared by read, write, seek and
 * tell. Writes overwrite or extend the bytes from the cursor, reads copy what lies between the
 * cursor and the end, and seek may move past the end. A stream built from bytes starts with its
 * cursor at 0, so a reader sees them from the start.
 */
#pragma once

#include "HostObject.h"

#include <pluginterfaces/base/ibstream.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ferrowen::test
{
    // A host's in-memory stream for state and compatibility data. Offers only
    // IBStream, as many hosts do, so the plug-in must read it without a size query.
    class MemoryStream final : public HostObject<Steinberg::IBStream>
    {
    public:
        MemoryStream() : HostObject (Steinberg::IBStream_iid) {}
        explicit MemoryStream (std::vector<char> initialData) : HostObject (Steinberg::IBStream_iid), data (std::move (initialData)) {}

        const std::vector<char>& bytes() const { return data; }

        Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
        {
            // available turns negative when a seek has put the cursor past the end; the clamp then
            // makes count 0. Example: 10 bytes, cursor at 8, 5 asked for gives count 2.
            const auto available = static_cast<Steinberg::int64> (data.size()) - position;
            const auto count = static_cast<Steinberg::int32> (std::max<Steinberg::int64> (0, std::min<Steinberg::int64> (numBytes, available)));

            if (count > 0)
                std::memcpy (buffer, data.data() + position, static_cast<size_t> (count));

            // Reading at the end still returns kResultOk, so callers detect the end through
            // numBytesRead being 0.
            position += count;

            if (numBytesRead != nullptr)
                *numBytesRead = count;

            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
        {
            if (numBytes < 0)
                return Steinberg::kInvalidArgument;

            // Writing past the end grows the vector with zero bytes: 4 bytes, cursor at 10,
            // writing 2 gives 12 bytes with bytes 4 to 9 zero.
            const auto end = static_cast<size_t> (position) + static_cast<size_t> (numBytes);
            data.resize (std::max (data.size(), end));
            std::memcpy (data.data() + position, buffer, static_cast<size_t> (numBytes));
            position = static_cast<Steinberg::int64> (end);

            if (numBytesWritten != nullptr)
                *numBytesWritten = numBytes;

            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
        {
            // Any mode other than set or current is treated as relative to the end.
            const auto base = mode == kIBSeekSet ? 0
                            : mode == kIBSeekCur ? position
                                                 : static_cast<Steinberg::int64> (data.size());

            // A target before the start is refused and the cursor stays put; a target past the end
            // is allowed.
            if (base + pos < 0)
                return Steinberg::kInvalidArgument;

            position = base + pos;

            if (result != nullptr)
                *result = position;

            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
        {
            if (pos == nullptr)
                return Steinberg::kInvalidArgument;

            *pos = position;
            return Steinberg::kResultOk;
        }

    private:
        std::vector<char> data;
        Steinberg::int64 position = 0;
    };
}
