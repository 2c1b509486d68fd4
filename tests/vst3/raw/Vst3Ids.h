#pragma once

#include "support/ExpectedIdentity.h"

#include <pluginterfaces/base/funknown.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace ferrowen::test
{
    // The host-visible ID JUCE gives a parameter: the ID text's hash
    // (hash * 31 + code point, in 32 bits) with the top bit cleared.
    inline std::uint32_t vst3ParameterIdOf (const std::u32string& idText)
    {
        std::uint32_t hash = 0;

        for (auto codePoint : idText)
            hash = hash * 31u + static_cast<std::uint32_t> (codePoint);

        return hash & 0x7FFFFFFFu;
    }

    // The bypass parameter that JUCE's VST3 client adds: "byps".
    inline constexpr std::uint32_t bypassParameterId = 0x62797073;

    using IdBytes = std::array<std::uint8_t, 16>;

    inline IdBytes bytesOf (const Steinberg::TUID id)
    {
        IdBytes bytes {};
        std::memcpy (bytes.data(), id, bytes.size());
        return bytes;
    }

    // The sixteen bytes of a class ID made of l1, l2 and the two codes. Where
    // the SDK is COM-compatible (Windows), l1 comes least significant byte
    // first and so does each half of l2; elsewhere every word comes most
    // significant byte first. Bytes 8 to 15 are "MgatFrwn" on every platform.
    inline IdBytes expectedClassIdBytes (std::uint32_t l1, std::uint32_t l2)
    {
        const auto byte = [] (std::uint32_t word, int shift) { return static_cast<std::uint8_t> (word >> shift); };

       #if COM_COMPATIBLE
        return { byte (l1, 0), byte (l1, 8), byte (l1, 16), byte (l1, 24),
                 byte (l2, 16), byte (l2, 24), byte (l2, 0), byte (l2, 8),
       #else
        return { byte (l1, 24), byte (l1, 16), byte (l1, 8), byte (l1, 0),
                 byte (l2, 24), byte (l2, 16), byte (l2, 8), byte (l2, 0),
       #endif
                 byte (makerCode, 24), byte (makerCode, 16), byte (makerCode, 8), byte (makerCode, 0),
                 byte (pluginCode, 24), byte (pluginCode, 16), byte (pluginCode, 8), byte (pluginCode, 0) };
    }
}
