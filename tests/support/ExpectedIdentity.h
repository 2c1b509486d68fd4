#pragma once

// The plug-in's identity as hosts and the operating system must see it, written
// out once for every test that checks it. The build takes its values from
// builds/PluginIdentity.cmake; the tests never do, so a wrong setting there fails
// them. tests/windows/check_pe_structure.py reads the texts below from this file.

#include <cstdint>

namespace ferrowen::test
{
    inline constexpr const char* expectedName = "Ferrowen Reverse Effect";
    inline constexpr const char* expectedVendor = "Marrowgate";
    inline constexpr const char* expectedWebsite = "www.marrowgate.audio";
    inline constexpr const char* expectedEmail = "support@marrowgate.audio";
    inline constexpr const char* expectedCopyright = "Copyright (c) 2026 Marrowgate. All rights reserved.";
    inline constexpr const char* expectedVersion = "1.4.0";
    inline constexpr const char* expectedAaxIdentifier = "com.Marrowgate.FerrowenReverseEffect";

    inline constexpr std::uint32_t expectedVersionCode = 0x10400;
    inline constexpr std::uint32_t expectedAaxCategory = 0x2000;

    inline constexpr std::uint32_t makerCode = 0x4D676174;    // "Mgat"
    inline constexpr std::uint32_t pluginCode = 0x4672776E;   // "Frwn"

    struct ExpectedClass
    {
        const char* category;
        std::uint32_t l1, l2;
        const char* subCategories;
    };

    // The VST3 factory's classes in the order hosts must see them; l3 and l4
    // of every class ID are the two codes above.
    inline constexpr ExpectedClass expectedClasses[] {
        { "Audio Module Class",         0xABCDEF01, 0x9182FAEB, "Fx" },
        { "Component Controller Class", 0xABCDEF01, 0x1234ABCD, "Fx" },
        { "Plugin Compatibility Class", 0xABCDEF01, 0xC0DEF00D, "" },
    };
}
