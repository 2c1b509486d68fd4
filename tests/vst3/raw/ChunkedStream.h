#pragma once

#include "MemoryStream.h"

#include <pluginterfaces/base/ibstream.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <vector>

namespace ferrowen::test
{
    // A host's stream that hands its bytes over at most a chunk at a time, as
    // some hosts' file and network streams do. It may offer ISizeableStream,
    // and may report a size other than the true one (as some hosts do).
    // A chunk size of 0 gives chunks of random sizes from 1 to 4096 bytes.
    class ChunkedStream final : public Steinberg::IBStream,
                                public Steinberg::ISizeableStream
    {
    public:
        ChunkedStream (std::vector<char> bytesToRead, int chunkSizeToUse, bool offersSize, Steinberg::int64 reportedSizeToUse = -1)
            : chunkSize (chunkSizeToUse),
              sizeable (offersSize),
              reportedSize (reportedSizeToUse < 0 ? static_cast<Steinberg::int64> (bytesToRead.size()) : reportedSizeToUse),
              memory (std::move (bytesToRead))
        {
        }

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
        {
            const auto is = [&iid] (const Steinberg::TUID other) { return std::memcmp (iid, other, sizeof (Steinberg::TUID)) == 0; };

            if (is (Steinberg::IBStream_iid) || is (Steinberg::FUnknown_iid))
                *obj = static_cast<Steinberg::IBStream*> (this);
            else if (sizeable && is (Steinberg::ISizeableStream_iid))
                *obj = static_cast<Steinberg::ISizeableStream*> (this);
            else
                *obj = nullptr;

            if (*obj == nullptr)
                return Steinberg::kNoInterface;

            addRef();
            return Steinberg::kResultOk;
        }

        // Lives on the test's stack; reference counts only have to balance.
        Steinberg::uint32 PLUGIN_API addRef() override  { return ++references; }
        Steinberg::uint32 PLUGIN_API release() override { return --references; }

        Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
        {
            const auto chunk = chunkSize > 0 ? chunkSize : std::uniform_int_distribution<int> (1, 4096) (random);
            return memory.read (buffer, std::min (numBytes, chunk), numBytesRead);
        }

        Steinberg::tresult PLUGIN_API write (void*, Steinberg::int32, Steinberg::int32*) override
        {
            return Steinberg::kNotImplemented;
        }

        Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
        {
            return memory.seek (pos, mode, result);
        }

        Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
        {
            return memory.tell (pos);
        }

        Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override
        {
            size = reportedSize;
            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override
        {
            return Steinberg::kNotImplemented;
        }

    private:
        const int chunkSize;
        const bool sizeable;
        const Steinberg::int64 reportedSize;
        MemoryStream memory;
        std::mt19937 random { 7 };
        std::atomic<Steinberg::uint32> references { 1 };
    };
}
