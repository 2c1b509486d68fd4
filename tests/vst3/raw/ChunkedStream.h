#pragma once

#include "HostObject.h"
#include "MemoryStream.h"

#include <pluginterfaces/base/ibstream.h>

#include <algorithm>
#include <random>
#include <vector>

namespace ferrowen::test
{
    // A host's stream that hands its bytes over at most a chunk at a time, as
    // some hosts' file and network streams do. It may offer ISizeableStream,
    // and may report a size other than the true one (as some hosts do).
    // A chunk size of 0 gives chunks of random sizes from 1 to 4096 bytes. It
    // may answer every read with another result than kResultOk while still
    // handing the bytes over (WaveLab's streams answer so).
    class ChunkedStream final : public HostObject<Steinberg::IBStream>,
                                public Steinberg::ISizeableStream
    {
    public:
        ChunkedStream (std::vector<char> bytesToRead, int chunkSizeToUse, bool offersSize, Steinberg::int64 reportedSizeToUse = -1,
                       Steinberg::tresult readAnswerToUse = Steinberg::kResultOk)
            : HostObject (Steinberg::IBStream_iid),
              chunkSize (chunkSizeToUse),
              sizeable (offersSize),
              reportedSize (reportedSizeToUse < 0 ? static_cast<Steinberg::int64> (bytesToRead.size()) : reportedSizeToUse),
              readAnswer (readAnswerToUse),
              memory (std::move (bytesToRead))
        {
        }

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
        {
            if (sizeable && Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::ISizeableStream_iid))
            {
                addRef();
                *obj = static_cast<Steinberg::ISizeableStream*> (this);
                return Steinberg::kResultOk;
            }

            return HostObject::queryInterface (iid, obj);
        }

        Steinberg::uint32 PLUGIN_API addRef() override  { return HostObject::addRef(); }
        Steinberg::uint32 PLUGIN_API release() override { return HostObject::release(); }

        Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
        {
            const auto chunk = chunkSize > 0 ? chunkSize : std::uniform_int_distribution<int> (1, 4096) (random);
            memory.read (buffer, std::min (numBytes, chunk), numBytesRead);
            return readAnswer;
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
        const Steinberg::tresult readAnswer;
        MemoryStream memory;
        std::mt19937 random { 7 };
    };
}
