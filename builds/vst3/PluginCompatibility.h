#pragma once

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>

#include <atomic>

namespace ferrowen::vst3
{
    // What a host asks of the object of a "Plugin Compatibility Class": FUnknown's
    // three methods and then this one query, under the interface ID below. The
    // VST3 SDK bundled with JUCE 7 predates the interface, so it is declared here.
    class IPluginCompatibility : public Steinberg::FUnknown
    {
    public:
        // Writes, as UTF-8 JSON, the list of older classes that the classes of
        // this module replace.
        virtual Steinberg::tresult PLUGIN_API getCompatibilityJSON (Steinberg::IBStream* stream) = 0;
    };

    // The interface ID hosts query for; it must never change.
    DECLARE_CLASS_IID (IPluginCompatibility, 0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6)

    // The text a host reads: no class of this module replaces an older one.
    inline constexpr char emptyCompatibilityList[] = "[]";

    class PluginCompatibility final : public IPluginCompatibility
    {
    public:
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
        Steinberg::uint32 PLUGIN_API addRef() override;
        Steinberg::uint32 PLUGIN_API release() override;

        Steinberg::tresult PLUGIN_API getCompatibilityJSON (Steinberg::IBStream* stream) override;

    private:
        std::atomic<Steinberg::uint32> refCount { 1 };
    };
}
