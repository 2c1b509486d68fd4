#pragma once

#include <pluginterfaces/base/funknown.h>

#include <cstdint>
#include <string>

namespace ferrowen::test
{
    inline const std::string expectedName = "Ferrowen Reverse Effect";
    inline const std::string expectedVendor = "Marrowgate";
    inline const std::string expectedVersion = "1.4.0";

    inline constexpr std::uint32_t makerCode = 0x4D676174;    // "Mgat"
    inline constexpr std::uint32_t pluginCode = 0x4672776E;   // "Frwn"

    struct ExpectedClass
    {
        const char* category;
        std::uint32_t l1, l2;
        const char* subCategories;
    };

    // The factory's classes in the order hosts must see them.
    inline constexpr ExpectedClass expectedClasses[] {
        { "Audio Module Class",         0xABCDEF01, 0x9182FAEB, "Fx" },
        { "Component Controller Class", 0xABCDEF01, 0x1234ABCD, "Fx" },
        { "Plugin Compatibility Class", 0xABCDEF01, 0xC0DEF00D, "" },
    };

    struct ClassIdWords
    {
        std::uint32_t l1, l2, l3, l4;
    };

    // Reads the four words back from a class ID's sixteen bytes. Where the SDK
    // is COM-compatible (Windows), l1 and each half of l2 are stored least
    // significant byte first; elsewhere every word is stored most significant
    // byte first. l3 and l4 read the same on every platform.
    inline ClassIdWords wordsOf (const Steinberg::TUID id)
    {
        const auto byte = [&] (int i) { return static_cast<std::uint32_t> (static_cast<std::uint8_t> (id[i])); };
        const auto bigEndian = [&] (int i) { return byte (i) << 24 | byte (i + 1) << 16 | byte (i + 2) << 8 | byte (i + 3); };

       #if COM_COMPATIBLE
        const auto l1 = byte (0) | byte (1) << 8 | byte (2) << 16 | byte (3) << 24;
        const auto l2 = (byte (4) | byte (5) << 8) << 16 | byte (6) | byte (7) << 8;
       #else
        const auto l1 = bigEndian (0);
        const auto l2 = bigEndian (4);
       #endif

        return { l1, l2, bigEndian (8), bigEndian (12) };
    }

    // The host-visible ID JUCE gives a parameter: the ID text's hash
    // (hash * 31 + code point, in 32 bits) with the top bit cleared.
    inline std::uint32_t vst3ParameterIdOf (const std::u32string& idText)
    {
        std::uint32_t hash = 0;

        for (auto codePoint : idText)
            hash = hash * 31u + static_cast<std::uint32_t> (codePoint);

        return hash & 0x7FFFFFFFu;
    }
}
