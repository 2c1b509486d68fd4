/*
 * Checks, through the raw factory interfaces, what the module's factory reports and creates:
 * vendor details, three classes whose three info forms must agree field by field with the expected
 * identity, class IDs built by expectedClassIdBytes, refusal of indices outside the list, and what
 * instances of each class answer. Text fields are checked with expectField, which requires zeros
 * after the text, and the wide forms are compared against widened copies of the narrow expected
 * strings. Interfaces are queried with queryAs and instances created with createInstance, both
 * giving null when refused.
 */
#include "HostedPlugin.h"
#include "Vst3Ids.h"

#include "PluginCompatibility.h"

#include <cstring>

namespace ferrowen::test
{
    using namespace Steinberg;

    namespace
    {
        // A fixed-width text field: the text, then zeros to the end of the field.
        template <typename Char, size_t width>
        void expectField (const Char (&field)[width], const std::basic_string<Char>& expected, const char* what)
        {
            // Counts up to the first zero or to the field's width; when no zero exists the whole
            // field is text and the zero check below has nothing to do.
            size_t length = 0;

            while (length < width && field[length] != 0)
                ++length;

            EXPECT_EQ (std::basic_string<Char> (field, length), expected) << what;

            for (size_t i = length; i < width; ++i)
                ASSERT_EQ (field[i], 0) << what << ": byte " << i << " after the text is not zero";
        }

        // Each byte becomes one char16, so the wide comparison matches only for text of
        // single-byte characters.
        std::basic_string<char16> widened (const std::string& text)
        {
            return { text.begin(), text.end() };
        }

        // Gives null when the factory does not implement IPluginFactory3, which the callers assert
        // against before use.
        IPtr<IPluginFactory3> factory3Of (IPluginFactory* factory)
        {
            return queryAs<IPluginFactory3> (factory, IPluginFactory3_iid);
        }
    }

    TEST_F (RawHostTest, FactoryNamesTheMakerWithUnicodeFlagOnly)
    {
        PFactoryInfo info;
        ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);

        expectField (info.vendor, std::string (expectedVendor), "vendor");
        expectField (info.url, std::string (expectedWebsite), "web address");
        expectField (info.email, std::string (expectedEmail), "e-mail");
        // Searched in the same field already checked by expectField, so a scheme there fails both
        // checks.
        EXPECT_EQ (std::string (info.url).find ("://"), std::string::npos) << "the web address is a host name without scheme";
        EXPECT_NE (std::string (info.email).find ('@'), std::string::npos);
        // Exact equality: kUnicode set and every other factory flag clear.
        EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);
    }

    TEST_F (RawHostTest, EveryCallGivesANewFactoryObject)
    {
        auto second = module->getPluginFactory();
        // Distinct objects, yet both must list the same number of classes.
        EXPECT_NE (second.get(), factory.get());
        EXPECT_EQ (second->countClasses(), factory->countClasses());
    }

    TEST_F (RawHostTest, FactoryOffersAllThreeFactoryInterfaces)
    {
        EXPECT_NE (queryAs<IPluginFactory2> (factory, IPluginFactory2_iid), nullptr);
        EXPECT_NE (factory3Of (factory), nullptr);
        EXPECT_NE (queryAs<FUnknown> (factory, FUnknown_iid), nullptr);
    }

    TEST_F (RawHostTest, ThreeClassesAgreeInAllThreeInfoForms)
    {
        auto factory3 = factory3Of (factory);
        ASSERT_NE (factory3, nullptr);
        // Index 0 is the audio component, 1 the controller and 2 the compatibility object, as the
        // later tests rely on.
        ASSERT_EQ (factory->countClasses(), 3);

        for (int32 index = 0; index < 3; ++index)
        {
            SCOPED_TRACE ("class " + std::to_string (index));
            const auto& expected = expectedClasses[index];

            PClassInfo info;
            PClassInfo2 info2;
            PClassInfoW infoW;
            ASSERT_EQ (factory3->getClassInfo (index, &info), kResultOk);
            ASSERT_EQ (factory3->getClassInfo2 (index, &info2), kResultOk);
            ASSERT_EQ (factory3->getClassInfoUnicode (index, &infoW), kResultOk);

            // The same ID must come back from all three info structures, with bytes 8 to 15 read
            // as text.
            for (const auto* cid : { &info.cid, &info2.cid, &infoW.cid })
            {
                EXPECT_EQ (bytesOf (*cid), expectedClassIdBytes (expected.l1, expected.l2));
                EXPECT_EQ (std::string (reinterpret_cast<const char*> (*cid) + 8, 8), "MgatFrwn");
            }

            // Every class may be instantiated any number of times.
            for (auto cardinality : { info.cardinality, info2.cardinality, infoW.cardinality })
                EXPECT_EQ (cardinality, PClassInfo::kManyInstances);

            expectField (info.category, std::string (expected.category), "category");
            expectField (info2.category, std::string (expected.category), "category (2)");
            expectField (infoW.category, std::string (expected.category), "category (W)");

            expectField (info.name, std::string (expectedName), "name");
            expectField (info2.name, std::string (expectedName), "name (2)");
            expectField (infoW.name, widened (expectedName), "name (W)");

            // PClassInfo has no classFlags, so only the two later forms are checked.
            EXPECT_EQ (info2.classFlags, 0u);
            EXPECT_EQ (infoW.classFlags, 0u);

            expectField (info2.subCategories, std::string (expected.subCategories), "subcategories (2)");
            expectField (infoW.subCategories, std::string (expected.subCategories), "subcategories (W)");

            expectField (info2.vendor, std::string (expectedVendor), "vendor (2)");
            expectField (infoW.vendor, widened (expectedVendor), "vendor (W)");

            expectField (info2.version, std::string (expectedVersion), "version (2)");
            expectField (infoW.version, widened (expectedVersion), "version (W)");

            // The text of the SDK that Debian's JUCE 7.0.5 bundles.
            expectField (info2.sdkVersion, std::string ("VST 3.7.2"), "SDK version (2)");
            expectField (infoW.sdkVersion, widened ("VST 3.7.2"), "SDK version (W)");
        }
    }

    TEST_F (RawHostTest, ClassIndicesOutsideTheListAreRefused)
    {
        auto factory3 = factory3Of (factory);
        ASSERT_NE (factory3, nullptr);

        // -1 lies below the list, 3 is one past the last class and 1000 is far beyond it.
        for (int32 index : { -1, 3, 1000 })
        {
            SCOPED_TRACE ("index " + std::to_string (index));
            PClassInfo info;
            PClassInfo2 info2;
            PClassInfoW infoW;
            EXPECT_NE (factory3->getClassInfo (index, &info), kResultOk);
            EXPECT_NE (factory3->getClassInfo2 (index, &info2), kResultOk);
            EXPECT_NE (factory3->getClassInfoUnicode (index, &infoW), kResultOk);
        }
    }

    TEST_F (RawHostTest, AudioComponentNamesTheControllerClass)
    {
        PClassInfo componentClass, controllerClass;
        ASSERT_EQ (factory->getClassInfo (0, &componentClass), kResultOk);
        ASSERT_EQ (factory->getClassInfo (1, &controllerClass), kResultOk);

        auto component = createInstance<Vst::IComponent> (*factory, componentClass.cid, Vst::IComponent_iid);
        ASSERT_NE (component, nullptr);

        TUID named {};
        ASSERT_EQ (component->getControllerClassId (named), kResultOk);
        // Compares all sixteen bytes of the ID the component names with the controller class's ID
        // from the factory.
        EXPECT_EQ (std::memcmp (named, controllerClass.cid, sizeof (TUID)), 0);
    }

    // The interface by which JUCE's component and controller reach each other
    // carries an ID built from the same codes.
    TEST_F (RawHostTest, ComponentAnswersJucesPrivateInterfaceId)
    {
        PClassInfo componentClass;
        ASSERT_EQ (factory->getClassInfo (0, &componentClass), kResultOk);
        auto component = createInstance<Vst::IComponent> (*factory, componentClass.cid, Vst::IComponent_iid);
        ASSERT_NE (component, nullptr);

        // INLINE_UID lays out the four words in the platform's byte order, as expectedClassIdBytes
        // does for class IDs.
        const TUID privateInterface = INLINE_UID (0x0101ABAB, 0xABCDEF01, makerCode, pluginCode);
        EXPECT_NE (queryAs<FUnknown> (component, privateInterface), nullptr);
    }

    TEST_F (RawHostTest, CompatibilityObjectReplacesNoOlderClass)
    {
        PClassInfo compatibilityClass;
        ASSERT_EQ (factory->getClassInfo (2, &compatibilityClass), kResultOk);

        auto compatibility = createInstance<vst3::IPluginCompatibility> (*factory, compatibilityClass.cid,
                                                                         vst3::IPluginCompatibility_iid);
        ASSERT_NE (compatibility, nullptr);

        MemoryStream json;
        ASSERT_EQ (compatibility->getCompatibilityJSON (&json), kResultOk);
        // An empty JSON array: the object lists no older classes that this plug-in replaces.
        EXPECT_EQ (std::string (json.bytes().begin(), json.bytes().end()), "[]");

        // A null stream must be refused rather than written to.
        EXPECT_EQ (compatibility->getCompatibilityJSON (nullptr), kInvalidArgument);
    }

    TEST_F (RawHostTest, CompatibilityObjectOffersNoOtherInterface)
    {
        PClassInfo compatibilityClass;
        ASSERT_EQ (factory->getClassInfo (2, &compatibilityClass), kResultOk);

        tresult result = kResultOk;
        // The class exists, so creation reaches the object, which then refuses IComponent and
        // reports kNoInterface through result.
        auto asComponent = createInstance<Vst::IComponent> (*factory, compatibilityClass.cid, Vst::IComponent_iid, &result);
        EXPECT_EQ (asComponent, nullptr);
        EXPECT_EQ (result, kNoInterface);
    }

    TEST_F (RawHostTest, UnknownClassIdCreatesNothing)
    {
        // Built from the same two codes as the real classes but with words expected to match none
        // of the three.
        const TUID unknown = INLINE_UID (0xABCDEF01, 0x00000000, makerCode, pluginCode);
        tresult result = kResultOk;
        EXPECT_EQ (createInstance<FUnknown> (*factory, unknown, FUnknown_iid, &result), nullptr);
        EXPECT_NE (result, kResultOk);
    }
}
