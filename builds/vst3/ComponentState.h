#pragma once

#include <pluginterfaces/base/ibstream.h>

#include <atomic>
#include <cstddef>
#include <optional>
#include <vector>

namespace ferrowen::vst3
{
    // The component state on its way from the host to JUCE's client. The client
    // reads a host's stream with a loop that keeps only the last chunk of a
    // stream returning its data piecemeal, and trusts the private-data length
    // in the state's trailer without checking it against the state's size. So
    // the state is read here whole and handed over in a form that the client
    // reads correctly.

    // A component state larger than this is not one the plug-in wrote (its own
    // are a few hundred bytes), and reading a hostile one of this size still
    // takes only seconds.
    inline constexpr std::size_t maximumStateSize = 16 << 20;

    // The host's stream from its start to its end, however the host hands it
    // over: in one piece or in chunks of any size, with or without
    // ISizeableStream, its reads answered kResultOk or not; the first read
    // that hands nothing over ends it. Nothing when the stream cannot go to
    // its start, is empty or holds more than maximumStateSize bytes.
    std::optional<std::vector<char>> readWholeState (Steinberg::IBStream& stream);

    // The state followed by JUCE's trailer (eight zero bytes, the private data,
    // its size in 64 bits, "JUCEPrivateData"). A state whose trailer is intact
    // comes back as it is. Any other state, including one whose trailer names
    // more private data than there is or private data that does not read
    // within its size, counts as having no trailer: it gets an empty one, with
    // which the client hands the processor exactly the bytes the host gave and
    // leaves the bypass as it is.
    std::vector<char> withIntactTrailer (std::vector<char> state);

    // Reading the state's bytes from memory, the way the client expects a
    // host's stream to behave.
    class StateStream final : public Steinberg::IBStream,
                              public Steinberg::ISizeableStream
    {
    public:
        explicit StateStream (const std::vector<char>& bytesToRead) : bytes (bytesToRead) {}

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;

        // Lives on the stack of the call that reads it; counts only have to balance.
        Steinberg::uint32 PLUGIN_API addRef() override  { return ++references; }
        Steinberg::uint32 PLUGIN_API release() override { return --references; }

        Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
        Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
        Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
        Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

        Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
        Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override;

    private:
        const std::vector<char>& bytes;
        Steinberg::int64 position = 0;
        std::atomic<Steinberg::uint32> references { 1 };
    };
}
