/*
 * Puts a factory in front of JUCE's that lists JUCE's classes followed by one compatibility class,
 * sending each call to JUCE's factory or answering it here by class index or ID. GetPluginFactory
 * asks JUCE's factory for IPluginFactory3 and wraps it only if it has it. createInstance sends
 * JUCE's component and controller IDs to createJuceClientClass, the compatibility ID to a new
 * PluginCompatibility, and every other request to JUCE's factory. setHostContext keeps the context
 * and also hands it to JUCE's factory, so both ways of creating a class see the same host.
 */
#include "PluginFactory.h"

#include "PluginCompatibility.h"
#include "JuceClientClasses.h"

#include <pluginterfaces/vst/vsttypes.h>

#include <cstring>

// JUCE's VST3 client exports GetPluginFactory itself. Its translation unit is
// compiled with that name changed to this one (builds/vst3/Vst3Module.cmake), so
// the module's GetPluginFactory below is ours and JUCE's factory sits inside it.
// A macro works alike with every compiler and linker we build with (GCC, Clang,
// MinGW, MSVC); should it ever stop applying, linking fails on two definitions.
extern "C" Steinberg::IPluginFactory* PLUGIN_API ferrowenJuceGetPluginFactory();

namespace ferrowen::vst3
{
    using namespace Steinberg;

    namespace
    {
        constexpr char compatibilityClassCategory[] = "Plugin Compatibility Class";

        // The last two words are the maker and plug-in codes, so a plug-in with a different code
        // gets a different compatibility ID.
        const TUID compatibilityClassId = INLINE_UID (compatibilityClassWord1,
                                                      compatibilityClassWord2,
                                                      JucePlugin_ManufacturerCode,
                                                      JucePlugin_PluginCode);

        // Described like JUCE's classes, from the same settings, but with no
        // subcategory: the object is neither an effect nor a controller.
        const PClassInfo2& compatibilityClassInfo2()
        {
            // Built once, on first use, and shared by all three class-info queries. It has no
            // class flags and an empty subcategory string.
            static const PClassInfo2 info (compatibilityClassId,
                                           PClassInfo::kManyInstances,
                                           compatibilityClassCategory,
                                           JucePlugin_Name,
                                           0,
                                           "",
                                           JucePlugin_Manufacturer,
                                           JucePlugin_VersionString,
                                           kVstVersionString);
            return info;
        }

        // Compares all 16 bytes, so both pointers must reach whole TUIDs.
        bool sameId (const void* a, const void* b)
        {
            return std::memcmp (a, b, sizeof (TUID)) == 0;
        }
    }

    PluginFactory::PluginFactory (IPluginFactory3* juceFactoryToUse)
        : juceFactory (juceFactoryToUse)
    {
    }

    PluginFactory::~PluginFactory()
    {
        // Drops the reference taken over in the constructor. This runs only when release brings
        // the count to zero.
        juceFactory->release();
    }

    tresult PLUGIN_API PluginFactory::queryInterface (const TUID iid, void** obj)
    {
        if (obj == nullptr)
            return kInvalidArgument;

        // The same pointer serves all four IDs, as each of these interfaces derives from the one
        // after it in the list.
        for (auto* known : { IPluginFactory3_iid, IPluginFactory2_iid, IPluginFactory_iid, FUnknown_iid })
        {
            if (sameId (iid, known))
            {
                addRef();
                *obj = static_cast<IPluginFactory3*> (this);
                return kResultOk;
            }
        }

        *obj = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API PluginFactory::addRef()
    {
        return ++refCount;
    }

    uint32 PLUGIN_API PluginFactory::release()
    {
        const auto remaining = --refCount;

        // The count starts at 1, and that is the reference GetPluginFactory hands the host; the
        // host's last release deletes the factory.
        if (remaining == 0)
            delete this;

        return remaining;
    }

    tresult PLUGIN_API PluginFactory::getFactoryInfo (PFactoryInfo* info)
    {
        return juceFactory->getFactoryInfo (info);
    }

    int32 PLUGIN_API PluginFactory::countClasses()
    {
        // Example: if JUCE reports 2 classes, this returns 3, with indices 0 and 1 JUCE's and
        // index 2 the compatibility class.
        return juceFactory->countClasses() + 1;
    }

    // JUCE's factory indexes its class list unchecked, so an index it does not
    // have never reaches it.
    PluginFactory::ClassOwner PluginFactory::ownerOf (int32 index)
    {
        // JUCE's count is asked on every call, not cached.
        const auto juceClasses = juceFactory->countClasses();

        if (index >= 0 && index < juceClasses)
            return ClassOwner::juce;

        // With 2 JUCE classes, index 2 is ours, while 3 or -1 is none.
        return index == juceClasses ? ClassOwner::ours : ClassOwner::none;
    }

    tresult PLUGIN_API PluginFactory::getClassInfo (int32 index, PClassInfo* info)
    {
        if (info == nullptr)
            return kInvalidArgument;

        switch (ownerOf (index))
        {
            case ClassOwner::juce:
                return juceFactory->getClassInfo (index, info);

            case ClassOwner::ours:
            {
                // Built from the PClassInfo2 fields, so the two queries describe the class alike.
                const auto& full = compatibilityClassInfo2();
                *info = PClassInfo (full.cid, full.cardinality, full.category, full.name);
                return kResultOk;
            }

            case ClassOwner::none:
                break;
        }

        *info = PClassInfo();
        // An index outside the list gets a cleared struct along with the error.
        return kInvalidArgument;
    }

    tresult PLUGIN_API PluginFactory::getClassInfo2 (int32 index, PClassInfo2* info)
    {
        if (info == nullptr)
            return kInvalidArgument;

        switch (ownerOf (index))
        {
            case ClassOwner::juce:
                return juceFactory->getClassInfo2 (index, info);

            case ClassOwner::ours:
                *info = compatibilityClassInfo2();
                return kResultOk;

            case ClassOwner::none:
                break;
        }

        *info = PClassInfo2();
        return kInvalidArgument;
    }

    tresult PLUGIN_API PluginFactory::getClassInfoUnicode (int32 index, PClassInfoW* info)
    {
        if (info == nullptr)
            return kInvalidArgument;

        switch (ownerOf (index))
        {
            case ClassOwner::juce:
                return juceFactory->getClassInfoUnicode (index, info);

            case ClassOwner::ours:
                *info = PClassInfoW();
                // Starts from a cleared struct, then converts the ASCII description into the
                // wide-string form.
                info->fromAscii (compatibilityClassInfo2());
                return kResultOk;

            case ClassOwner::none:
                break;
        }

        *info = PClassInfoW();
        return kInvalidArgument;
    }

    tresult PLUGIN_API PluginFactory::createInstance (FIDString cid, FIDString iid, void** obj)
    {
        if (obj == nullptr)
            return kInvalidArgument;

        // JUCE's component and controller are created as our subclasses, with the host context
        // kept here, and not by JUCE's factory.
        if (cid != nullptr && iid != nullptr && isJuceClientClass (cid))
            return createJuceClientClass (hostContext, cid, iid, obj);

        // Null IDs and unknown classes are left to JUCE's factory to answer.
        if (cid == nullptr || iid == nullptr || ! sameId (cid, compatibilityClassId))
            return juceFactory->createInstance (cid, iid, obj);

        // It starts at count 1. queryInterface adds the caller's reference and release drops the
        // first one, so on success the caller holds the only reference; on failure the object is
        // deleted.
        auto* compatibility = new PluginCompatibility();
        const auto result = compatibility->queryInterface (reinterpret_cast<const int8*> (iid), obj);
        compatibility->release();
        return result;
    }

    tresult PLUGIN_API PluginFactory::setHostContext (FUnknown* context)
    {
        // Stored before forwarding, so createJuceClientClass and JUCE's factory use the same
        // context.
        hostContext = context;
        return juceFactory->setHostContext (context);
    }
}

// Like JUCE 8's, this entry point hands out a new factory object on every call.
extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    using namespace Steinberg;

    auto* juceFactory = ferrowenJuceGetPluginFactory();

    if (juceFactory == nullptr)
        return nullptr;

    void* juceFactory3 = nullptr;

    // A factory without IPluginFactory3 is handed out unwrapped, with no compatibility class and
    // no checked classes.
    if (juceFactory->queryInterface (IPluginFactory3_iid, &juceFactory3) != kResultOk || juceFactory3 == nullptr)
        return juceFactory;

    // By COM rule the query added a reference, held through juceFactory3. Releasing the first one
    // leaves exactly the one the new factory takes over.
    juceFactory->release();
    return new ferrowen::vst3::PluginFactory (static_cast<IPluginFactory3*> (juceFactory3));
}
