#include "ComponentState.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ferrowen::vst3
{
    using namespace Steinberg;

    namespace
    {
        constexpr char marker[] = "JUCEPrivateData";
        constexpr std::size_t markerSize = sizeof (marker) - 1;
        constexpr std::size_t sizeFieldSize = 8;
        constexpr std::size_t gapSize = 8;
        constexpr std::size_t trailerOverhead = gapSize + sizeFieldSize + markerSize;

        // Follows JUCE's value-tree stream format the way ValueTree::readFromStream
        // reads it and tells whether that read stays inside the private data and
        // stays small. JUCE's reader takes every count and size from the data
        // unchecked: it reserves room for any number of children, allocates a
        // binary property of any size, loops over any number of properties (on
        // past the end of the data, where every read gives zero) and recurses
        // once per level of nesting. Its own writer writes one tree with one
        // property, and never a negative count.
        class PrivateDataCheck
        {
        public:
            PrivateDataCheck (const unsigned char* data, std::size_t size) : next (data), end (data + size) {}

            bool readsWithin() { return readTree (0) != Tree::refused; }

        private:
            enum class Tree { refused, invalid, valid };

            static constexpr int maximumDepth = 8;

            std::size_t left() const { return static_cast<std::size_t> (end - next); }

            bool skip (std::uint64_t count)
            {
                if (count > left())
                    return false;

                next += count;
                return true;
            }

            bool readString (bool& isEmpty)
            {
                const auto* nul = static_cast<const unsigned char*> (std::memchr (next, 0, left()));

                if (nul == nullptr)
                    return false;

                isEmpty = nul == next;
                next = nul + 1;
                return true;
            }

            // OutputStream::writeCompressedInt's form: a byte with the sign and the
            // number of little-endian bytes that follow.
            bool readCount (std::uint64_t& count)
            {
                if (left() < 1)
                    return false;

                const auto sizeByte = *next++;
                const auto numBytes = static_cast<std::size_t> (sizeByte & 0x7f);

                if (numBytes > 4 || numBytes > left())
                    return false;

                std::uint32_t magnitude = 0;

                for (std::size_t i = 0; i < numBytes; ++i)
                    magnitude |= static_cast<std::uint32_t> (next[i]) << (8 * i);

                next += numBytes;
                count = magnitude;

                // JUCE reads the bytes as an int: no negative, no wrap.
                return (sizeByte & 0x80) == 0 && magnitude <= 0x7fffffff;
            }

            // var::readFromStream: a size, a type byte, then the value.
            bool readProperty (int depth)
            {
                std::uint64_t numBytes = 0;

                if (! readCount (numBytes))
                    return false;

                if (numBytes == 0)
                    return true;

                if (left() < 1)
                    return false;

                switch (*next++)
                {
                    case 1:  return skip (4);                   // int
                    case 2:                                     // true
                    case 3:  return true;                       // false
                    case 4:                                     // double
                    case 6:  return skip (8);                   // 64-bit int
                    case 7:                                     // array: a count, then the elements
                    {
                        std::uint64_t elements = 0;

                        if (depth >= maximumDepth || ! readCount (elements) || elements > left())
                            return false;

                        for (; elements > 0; --elements)
                            if (! readProperty (depth + 1))
                                return false;

                        return true;
                    }
                    default: return skip (numBytes - 1);        // text, binary data or unknown
                }
            }

            // A type (empty for no tree), the properties by name, the children.
            Tree readTree (int depth)
            {
                bool emptyType = false;

                if (depth > maximumDepth || ! readString (emptyType))
                    return Tree::refused;

                if (emptyType)
                    return Tree::invalid;

                std::uint64_t properties = 0;

                if (! readCount (properties) || properties > left())
                    return Tree::refused;

                for (; properties > 0; --properties)
                {
                    bool emptyName = false;

                    // JUCE reads no value after an empty name.
                    if (! readString (emptyName) || (! emptyName && ! readProperty (depth)))
                        return Tree::refused;
                }

                std::uint64_t children = 0;

                if (! readCount (children) || children > left())
                    return Tree::refused;

                for (; children > 0; --children)
                {
                    const auto child = readTree (depth + 1);

                    if (child == Tree::refused)
                        return Tree::refused;

                    // JUCE stops reading the children at one without a type.
                    if (child == Tree::invalid)
                        break;
                }

                return Tree::valid;
            }

            const unsigned char* next;
            const unsigned char* const end;
        };

        std::uint64_t littleEndian64 (const char* bytes)
        {
            std::uint64_t value = 0;

            for (std::size_t i = 0; i < 8; ++i)
                value |= static_cast<std::uint64_t> (static_cast<unsigned char> (bytes[i])) << (8 * i);

            return value;
        }

        bool hasIntactTrailer (const std::vector<char>& state)
        {
            const auto size = state.size();

            if (size < trailerOverhead || ! std::equal (marker, marker + markerSize, state.end() - markerSize))
                return false;

            const auto privateSize = littleEndian64 (state.data() + size - markerSize - sizeFieldSize);

            if (privateSize > size - trailerOverhead)
                return false;

            // JUCE reads no private data of size 0.
            if (privateSize == 0)
                return true;

            const auto* privateData = state.data() + (size - markerSize - sizeFieldSize - privateSize);
            return PrivateDataCheck (reinterpret_cast<const unsigned char*> (privateData), privateSize).readsWithin();
        }
    }

    std::optional<std::vector<char>> readWholeState (IBStream& stream)
    {
        if (stream.seek (0, IBStream::kIBSeekSet, nullptr) != kResultTrue)
            return {};

        constexpr std::size_t chunkSize = 1 << 16;
        std::vector<char> state, chunk (chunkSize);

        // A stream may hand over less than asked at any call, and may answer
        // a call that hands data over with another result than kResultOk
        // (WaveLab's do); only a call that gives nothing ends it, whatever
        // its answer. Only what a call gave joins the state: a stream handing
        // over a byte a call must not cost the clearing of a whole chunk per
        // byte.
        for (;;)
        {
            const auto wanted = std::min (chunkSize, maximumStateSize + 1 - state.size());

            int32 numRead = 0;
            stream.read (chunk.data(), static_cast<int32> (wanted), &numRead);
            const auto counted = static_cast<std::size_t> (std::clamp<int32> (numRead, 0, static_cast<int32> (wanted)));
            state.insert (state.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t> (counted));

            if (state.size() > maximumStateSize)
                return {};

            if (counted == 0)
                break;
        }

        if (state.empty())
            return {};

        return state;
    }

    std::vector<char> withIntactTrailer (std::vector<char> state)
    {
        if (hasIntactTrailer (state))
            return state;

        state.insert (state.end(), gapSize + sizeFieldSize, 0);
        state.insert (state.end(), marker, marker + markerSize);
        return state;
    }

    tresult PLUGIN_API StateStream::queryInterface (const TUID iid, void** obj)
    {
        if (obj == nullptr)
            return kInvalidArgument;

        const auto is = [&iid] (const TUID other) { return std::memcmp (iid, other, sizeof (TUID)) == 0; };

        if (is (IBStream::iid) || is (FUnknown::iid))
            *obj = static_cast<IBStream*> (this);
        else if (is (ISizeableStream::iid))
            *obj = static_cast<ISizeableStream*> (this);
        else
            *obj = nullptr;

        if (*obj == nullptr)
            return kNoInterface;

        addRef();
        return kResultOk;
    }

    tresult PLUGIN_API StateStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
    {
        const auto available = static_cast<int64> (bytes.size()) - position;
        const auto count = static_cast<int32> (std::clamp<int64> (numBytes, 0, std::max<int64> (0, available)));

        if (count > 0)
            std::memcpy (buffer, bytes.data() + position, static_cast<std::size_t> (count));

        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = count;

        return kResultOk;
    }

    tresult PLUGIN_API StateStream::write (void*, int32, int32* numBytesWritten)
    {
        if (numBytesWritten != nullptr)
            *numBytesWritten = 0;

        return kNotImplemented;
    }

    tresult PLUGIN_API StateStream::seek (int64 pos, int32 mode, int64* result)
    {
        const auto base = mode == kIBSeekSet ? 0
                        : mode == kIBSeekCur ? position
                                             : static_cast<int64> (bytes.size());

        if (pos < -base || pos > static_cast<int64> (bytes.size()) - base)
            return kInvalidArgument;

        position = base + pos;

        if (result != nullptr)
            *result = position;

        return kResultOk;
    }

    tresult PLUGIN_API StateStream::tell (int64* pos)
    {
        if (pos == nullptr)
            return kInvalidArgument;

        *pos = position;
        return kResultOk;
    }

    tresult PLUGIN_API StateStream::getStreamSize (int64& size)
    {
        size = static_cast<int64> (bytes.size());
        return kResultOk;
    }

    tresult PLUGIN_API StateStream::setStreamSize (int64)
    {
        return kNotImplemented;
    }
}
