#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>

#include <atomic>

namespace ferrowen::vst3
{
    // The compatibility class's ID: words l1 and l2 of our own beside the maker
    // and plug-in codes, built like the IDs of JUCE's two classes.
    inline constexpr Steinberg::uint32 compatibilityClassWord1 = 0xABCDEF01;
    inline constexpr Steinberg::uint32 compatibilityClassWord2 = 0xC0DEF00D;

    // The module's factory as hosts see it: JUCE's classes, in JUCE's order,
    // followed by the "Plugin Compatibility Class". Everything about JUCE's
    // classes is answered by JUCE's factory, but the audio component and the
    // edit controller are created as ours (JuceClientClasses.h).
    class PluginFactory final : public Steinberg::IPluginFactory3
    {
    public:
        // Takes over one reference to JUCE's factory.
        explicit PluginFactory (Steinberg::IPluginFactory3* juceFactory);
        ~PluginFactory();

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
        Steinberg::uint32 PLUGIN_API addRef() override;
        Steinberg::uint32 PLUGIN_API release() override;

        Steinberg::tresult PLUGIN_API getFactoryInfo (Steinberg::PFactoryInfo* info) override;
        Steinberg::int32 PLUGIN_API countClasses() override;
        Steinberg::tresult PLUGIN_API getClassInfo (Steinberg::int32 index, Steinberg::PClassInfo* info) override;
        Steinberg::tresult PLUGIN_API createInstance (Steinberg::FIDString cid, Steinberg::FIDString iid, void** obj) override;

        Steinberg::tresult PLUGIN_API getClassInfo2 (Steinberg::int32 index, Steinberg::PClassInfo2* info) override;

        Steinberg::tresult PLUGIN_API getClassInfoUnicode (Steinberg::int32 index, Steinberg::PClassInfoW* info) override;
        Steinberg::tresult PLUGIN_API setHostContext (Steinberg::FUnknown* context) override;

    private:
        enum class ClassOwner { juce, ours, none };
        ClassOwner ownerOf (Steinberg::int32 index);

        Steinberg::IPluginFactory3* const juceFactory;
        Steinberg::IPtr<Steinberg::FUnknown> hostContext;   // the components' host, as JUCE's factory keeps it
        std::atomic<Steinberg::uint32> refCount { 1 };
    };
}
