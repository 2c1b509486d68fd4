// The Windows VST3 module driven through its exported entry points and the
// VST3 interfaces, exactly as a host drives it, under Wine.
#include "host/FerrowenParameters.h"
#include "host/PluginInstance.h"
#include "host/PluginModule.h"
#include "host/TestSignal.h"

#include <pluginterfaces/gui/iplugview.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

using namespace Steinberg;

// Global so the fixture can load the module named on the command line before each test.
std::string modulePath;   // set by main from --module=

namespace
{
    // The name every class in the factory must report.
    constexpr const char* productName = "Ferrowen Reverse Effect";

    // Stops at the first zero or after maxLength characters, with any character above 127 becoming
    // '?', so only an ASCII name compares equal.
    std::string toAscii (const char16* text, size_t maxLength)
    {
        std::string result;
        for (size_t i = 0; i < maxLength && text[i] != 0; ++i)
            result += text[i] < 128 ? static_cast<char> (text[i]) : '?';
        return result;
    }

    // A class ID as the SDK lays it out on Windows (COM order): l1 and the two
    // halves of l2 little-endian, then the manufacturer and plug-in codes as text.
    std::array<unsigned char, 16> comOrderClassId (uint32 l1, uint32 l2)
    {
        // l3 and l4 are built from four characters each and stored most significant byte first, so
        // their bytes keep the written order. For l1 = 0xABCDEF01 and l2 = 0x9182FAEB the ID
        // starts 01 EF CD AB 82 91 EB FA.
        const auto l3 = (uint32 ('M') << 24) | (uint32 ('g') << 16) | (uint32 ('a') << 8) | uint32 ('t');
        const auto l4 = (uint32 ('F') << 24) | (uint32 ('r') << 16) | (uint32 ('w') << 8) | uint32 ('n');

        return { static_cast<unsigned char> (l1), static_cast<unsigned char> (l1 >> 8),
                 static_cast<unsigned char> (l1 >> 16), static_cast<unsigned char> (l1 >> 24),
                 static_cast<unsigned char> (l2 >> 16), static_cast<unsigned char> (l2 >> 24),
                 static_cast<unsigned char> (l2), static_cast<unsigned char> (l2 >> 8),
                 static_cast<unsigned char> (l3 >> 24), static_cast<unsigned char> (l3 >> 16),
                 static_cast<unsigned char> (l3 >> 8), static_cast<unsigned char> (l3),
                 static_cast<unsigned char> (l4 >> 24), static_cast<unsigned char> (l4 >> 16),
                 static_cast<unsigned char> (l4 >> 8), static_cast<unsigned char> (l4) };
    }

    // Copies a TUID into an array so whole IDs can be compared with EXPECT_EQ and printed on
    // failure.
    std::array<unsigned char, 16> asBytes (const TUID id)
    {
        std::array<unsigned char, 16> bytes {};
        std::memcpy (bytes.data(), id, bytes.size());
        return bytes;
    }

    // JUCE's rule for a parameter's VST3 ID: the ID text's hash with the top bit cleared.
    Vst::ParamID hashedParameterId (const std::string& id)
    {
        // For "ab" the hash is 97 * 31 + 98 = 3105. Longer texts wrap modulo 2^32 in unsigned
        // arithmetic.
        uint32 hash = 0;
        for (auto c : id)
            hash = hash * 31u + static_cast<unsigned char> (c);
        return hash & 0x7fffffffu;
    }

    // Creates a new PluginModule for every test, so no test sees instances left by another.
    class WindowsModule : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            module = std::make_unique<PluginModule> (modulePath);
            // An ASSERT failure in SetUp ends the test before its body runs, and the message
            // carries the module's error.
            ASSERT_TRUE (module->isLoaded()) << module->getError();
        }

        // Only usable after SetUp has succeeded.
        IPluginFactory& factory() { return *module->getFactory(); }

        std::unique_ptr<PluginInstance> createInstance()
        {
            auto instance = std::make_unique<PluginInstance> (factory());
            // EXPECT rather than ASSERT, because ASSERT needs a void function. An invalid instance
            // is still returned.
            EXPECT_TRUE (instance->isValid()) << instance->getError();
            return instance;
        }

        std::unique_ptr<PluginModule> module;
    };
}

//==============================================================================
TEST_F (WindowsModule, FactoryDescribesTheMaker)
{
    PFactoryInfo info {};
    ASSERT_EQ (factory().getFactoryInfo (&info), kResultOk);

    EXPECT_STREQ (info.vendor, FERROWEN_COMPANY_NAME);
    EXPECT_STREQ (info.url, FERROWEN_COMPANY_WEBSITE);
    EXPECT_STREQ (info.email, FERROWEN_COMPANY_EMAIL);
    // The flags must be exactly kUnicode, with no other bit set.
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);

    // Every call hands out a factory of its own.
    auto* second = module->createFactory();
    ASSERT_NE (second, nullptr);
    // The test took the only reference it holds and gives it back at once.
    second->release();
}

TEST_F (WindowsModule, FactoryOffersTheThreeClassesInOrder)
{
    struct ExpectedClass { const char* category; uint32 l1, l2; const char* subCategories; };
    // Rows follow the order the factory must report. All three IDs share l1 and differ in l2.
    const ExpectedClass expected[] {
        { "Audio Module Class",         0xABCDEF01, 0x9182FAEB, "Fx" },
        { "Component Controller Class", 0xABCDEF01, 0x1234ABCD, "Fx" },
        { "Plugin Compatibility Class", 0xABCDEF01, 0xC0DEF00D, "" },
    };

    // FUnknownPtr queries the factory for each newer interface and is null when that interface is
    // not offered.
    FUnknownPtr<IPluginFactory2> factory2 (&factory());
    FUnknownPtr<IPluginFactory3> factory3 (&factory());
    ASSERT_TRUE (factory2 && factory3);
    // Exactly three classes, so the loop below covers every one.
    ASSERT_EQ (factory().countClasses(), 3);

    for (int32 index = 0; index < 3; ++index)
    {
        SCOPED_TRACE (expected[index].category);
        PClassInfo info {};
        PClassInfo2 info2 {};
        PClassInfoW infoW {};
        ASSERT_EQ (factory().getClassInfo (index, &info), kResultOk);
        ASSERT_EQ (factory2->getClassInfo2 (index, &info2), kResultOk);
        ASSERT_EQ (factory3->getClassInfoUnicode (index, &infoW), kResultOk);

        // The same ID must come back from all three info calls.
        const auto classId = comOrderClassId (expected[index].l1, expected[index].l2);
        EXPECT_EQ (asBytes (info.cid), classId);
        EXPECT_EQ (asBytes (info2.cid), classId);
        EXPECT_EQ (asBytes (infoW.cid), classId);

        EXPECT_STREQ (info.category, expected[index].category);
        EXPECT_STREQ (info.name, productName);
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);

        EXPECT_STREQ (info2.category, expected[index].category);
        EXPECT_STREQ (info2.name, productName);
        EXPECT_STREQ (info2.subCategories, expected[index].subCategories);
        EXPECT_STREQ (info2.vendor, FERROWEN_COMPANY_NAME);
        EXPECT_STREQ (info2.version, FERROWEN_VERSION);
        // No class flags may be set.
        EXPECT_EQ (info2.classFlags, 0u);

        EXPECT_STREQ (infoW.category, expected[index].category);
        EXPECT_EQ (toAscii (infoW.name, 64), productName);
        EXPECT_STREQ (infoW.subCategories, expected[index].subCategories);
        EXPECT_EQ (toAscii (infoW.vendor, 64), FERROWEN_COMPANY_NAME);
        EXPECT_EQ (toAscii (infoW.version, 64), FERROWEN_VERSION);
        // The wide and narrow descriptions must report the same SDK version.
        EXPECT_EQ (toAscii (infoW.sdkVersion, 64), info2.sdkVersion);
    }
}

//==============================================================================
TEST_F (WindowsModule, ControllerListsTheParametersWithTheirDefaults)
{
    auto instance = createInstance();
    auto& controller = instance->getController();

    struct ExpectedParameter { const char* title; Vst::ParamID id; double defaultValue; int32 stepCount; };
    // Defaults are normalised values. Bypass uses a fixed ID instead of a hash, and the two
    // parameters with a step count of 1 have two states.
    const ExpectedParameter expected[] {
        { "Time Free", hashedParameterId ("timeFree"), FerrowenParameters::timeFreeMs (200),   0 },
        { "Time BPM",  hashedParameterId ("timeBpm"),  FerrowenParameters::division (13),      0 },
        { "Sync",      hashedParameterId ("sync"),     1.0,                                    1 },
        { "Filter",    hashedParameterId ("filter"),   1.0,                                    0 },
        { "Mix",       hashedParameterId ("mix"),      1.0,                                    0 },
        { "Bypass",    0x62797073,                     0.0,                                    1 },
    };

    // The table's order must match the controller's index order.
    ASSERT_EQ (controller.getParameterCount(), 6);

    for (int32 index = 0; index < 6; ++index)
    {
        SCOPED_TRACE (expected[index].title);
        Vst::ParameterInfo info {};
        ASSERT_EQ (controller.getParameterInfo (index, info), kResultOk);

        EXPECT_EQ (toAscii (info.title, 128), expected[index].title);
        EXPECT_EQ (info.id, expected[index].id);
        EXPECT_EQ (info.stepCount, expected[index].stepCount);
        EXPECT_NEAR (info.defaultNormalizedValue, expected[index].defaultValue, 1e-6);
        // On a fresh instance, the controller's current value must equal the reported default.
        EXPECT_NEAR (controller.getParamNormalized (info.id), expected[index].defaultValue, 1e-6);
        // Only the last parameter may carry the bypass flag.
        EXPECT_EQ ((info.flags & Vst::ParameterInfo::kIsBypass) != 0, index == 5);
    }
}

TEST_F (WindowsModule, StateRoundTripsIntoAFreshInstance)
{
    const std::pair<const char*, double> settings[] {
        { "Time Free", FerrowenParameters::timeFreeMs (750) },
        { "Time BPM",  FerrowenParameters::division (4) },
        { "Sync",      FerrowenParameters::sync (false) },
        { "Filter",    FerrowenParameters::filterHz (1000) },
        { "Mix",       FerrowenParameters::mixPercent (40) },
    };

    auto original = createInstance();
    // Processing needs a prepared instance: 44.1 kHz, 256-sample blocks, stereo.
    ASSERT_TRUE (original->prepare (44100.0, 256, 2));

    for (const auto& [title, value] : settings)
        ASSERT_TRUE (original->setParameter (title, value)) << title;

    // Automation reaches the processor with the next block.
    TestSignal signal (7);
    std::vector<std::vector<float>> output;
    ASSERT_TRUE (original->process (signal.block (2, 256), output, {}));

    const auto state = original->getState();
    // More than four bytes must come back, and the first four are compared as raw text.
    ASSERT_GT (state.size(), 8u);
    EXPECT_EQ (std::string (state.data(), 4), "VC2!");

    // The restored instance is never prepared, so restoring must work on an inactive component.
    auto restored = createInstance();
    ASSERT_TRUE (restored->setState (state));

    for (const auto& [title, value] : settings)
    {
        // IDs are looked up again by title in the new instance.
        const auto id = restored->findParameter (title);
        ASSERT_TRUE (id) << title;
        EXPECT_NEAR (restored->getController().getParamNormalized (*id), value, 1e-4) << title;
    }

    // Saving the restored instance must give back the same bytes.
    EXPECT_EQ (restored->getState(), state);
}

//==============================================================================
// Free slices of 100 ms at 44.1 kHz: 4410 samples. An impulse recorded at
// position p of the first slice comes back in the second at 4409 - p.
TEST_F (WindowsModule, PlayingTransportReversesAnImpulse)
{
    constexpr int blockSize = 512, sliceLength = 4410, impulsePosition = 1000;
    // 4410 + (4409 - 1000) = 7819, the sample where the reversed impulse should first sound.
    constexpr int expectedPosition = sliceLength + (sliceLength - 1 - impulsePosition);

    auto instance = createInstance();
    ASSERT_TRUE (instance->prepare (44100.0, blockSize, 2));
    ASSERT_TRUE (instance->setParameter ("Sync", FerrowenParameters::sync (false)));
    // Both values are queued and reach the processor with the first block.
    ASSERT_TRUE (instance->setParameter ("Time Free", FerrowenParameters::timeFreeMs (100)));

    std::vector<float> left, right;

    // 26 blocks of 512 cover 13312 samples, just past three slices (13230) and well beyond 7819.
    for (int start = 0; start < 3 * sliceLength; start += blockSize)
    {
        std::vector<std::vector<float>> input (2, std::vector<float> (blockSize, 0.0f)), output;

        // The impulse falls in the block that starts at 512, at index 488, and only on the left
        // channel.
        if (impulsePosition >= start && impulsePosition < start + blockSize)
            input[0][static_cast<size_t> (impulsePosition - start)] = 1.0f;

        // Tempo 120 with the transport playing.
        ASSERT_TRUE (instance->process (input, output, { 120.0, true }));
        left.insert (left.end(), output[0].begin(), output[0].end());
        right.insert (right.end(), output[1].begin(), output[1].end());
    }

    // Stays -1 if the output is all silence, which fails the check below.
    int firstSound = -1;
    for (size_t i = 0; i < left.size() && firstSound < 0; ++i)
        if (left[i] != 0.0f)
            firstSound = static_cast<int> (i);

    EXPECT_EQ (firstSound, expectedPosition);
    // The sample must be above 0.1, not merely nonzero.
    EXPECT_GT (left[static_cast<size_t> (expectedPosition)], 0.1f);
    // The right input was silent throughout, so the right output must be too.
    EXPECT_TRUE (std::all_of (right.begin(), right.end(), [] (float s) { return s == 0.0f; }));
}

TEST_F (WindowsModule, StoppedTransportPassesAudioThroughBitExact)
{
    // Both fully wet and fully dry must leave audio untouched while the transport is stopped.
    for (const double mix : { 100.0, 0.0 })
    {
        SCOPED_TRACE (mix);
        auto instance = createInstance();
        // 480 samples is 10 ms at 48 kHz, so 20 blocks cover 200 ms.
        ASSERT_TRUE (instance->prepare (48000.0, 480, 2));
        ASSERT_TRUE (instance->setParameter ("Mix", FerrowenParameters::mixPercent (mix)));
        ASSERT_TRUE (instance->setParameter ("Filter", FerrowenParameters::filterHz (500)));

        TestSignal signal (42);

        for (int block = 0; block < 20; ++block)
        {
            const auto input = signal.block (2, 480);
            std::vector<std::vector<float>> output;
            // Tempo 133 with the transport stopped.
            ASSERT_TRUE (instance->process (input, output, { 133.0, false }));
            // Vector equality compares every float with ==, so any change at all fails.
            ASSERT_EQ (output, input) << "block " << block;
        }
    }
}

//==============================================================================
TEST_F (WindowsModule, EditorOpensAt800By400InAHostWindow)
{
    auto instance = createInstance();
    auto* view = instance->getController().createView (Vst::ViewType::kEditor);
    ASSERT_NE (view, nullptr);

    // The editor must accept a Win32 window handle as its parent.
    EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeHWND), kResultTrue);

    ViewRect size {};
    ASSERT_EQ (view->getSize (&size), kResultOk);
    EXPECT_EQ (size.getWidth(), 800);
    EXPECT_EQ (size.getHeight(), 400);

    // A visible top-level window of the built-in STATIC class, sized to the reported editor size,
    // becomes the parent.
    auto* parent = CreateWindowExW (0, L"STATIC", L"Ferrowen test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    0, 0, size.getWidth(), size.getHeight(), nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE (parent, nullptr);
    ASSERT_EQ (view->attached (parent, kPlatformTypeHWND), kResultOk);

    // Lets the editor's window receive its first messages and paint.
    for (auto until = GetTickCount64() + 300; GetTickCount64() < until;)
    {
        MSG message;
        // Drains every queued message for this thread's windows, then sleeps 10 ms, until 300 ms
        // have passed.
        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }
        Sleep (10);
    }

    // Attaching and painting must not change the size.
    ASSERT_EQ (view->getSize (&size), kResultOk);
    EXPECT_EQ (size.getWidth(), 800);
    EXPECT_EQ (size.getHeight(), 400);
    // The editor must have created a child window inside the parent.
    EXPECT_NE (GetWindow (parent, GW_CHILD), nullptr);

    // The view is detached first, then released, and the parent window is destroyed last, so the
    // parent still exists while the editor tears down its own window.
    EXPECT_EQ (view->removed(), kResultOk);
    view->release();
    DestroyWindow (parent);
}

//==============================================================================
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // InitGoogleTest has already taken its own flags out of argv, so only the remaining arguments
    // are scanned. 9 is the length of "--module=", and if the flag is repeated the last value
    // wins.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp (argv[i], "--module=", 9) == 0)
            modulePath = argv[i] + 9;

    return RUN_ALL_TESTS();
}
