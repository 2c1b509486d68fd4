#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>

#include <string>

namespace ferrowen::test
{
    // The built VST3 module loaded the way a host loads it: the platform's
    // loader, the module entry (ModuleEntry on Linux, InitDll on Windows),
    // GetPluginFactory, and the module exit on destruction. Nothing of JUCE is
    // linked into the host side.
    class Vst3Module
    {
    public:
        // Takes the module's binary or its bundle folder ("X.vst3", whose binary
        // sits under Contents/<architecture>/).
        explicit Vst3Module (const std::string& path);
        ~Vst3Module();

        Vst3Module (const Vst3Module&) = delete;
        Vst3Module& operator= (const Vst3Module&) = delete;

        bool isLoaded() const { return factoryEntry != nullptr; }
        const std::string& loadError() const { return error; }
        const std::string& binaryPath() const { return binary; }

        // Calls the module's GetPluginFactory; the result holds the reference it returns.
        Steinberg::IPtr<Steinberg::IPluginFactory> getPluginFactory() const;

    private:
        using FactoryEntry = Steinberg::IPluginFactory* (PLUGIN_API*) ();

        std::string binary;
        void* library = nullptr;
        FactoryEntry factoryEntry = nullptr;
        bool entered = false;
        std::string error;
    };

    // Asks an object for an interface by its ID, as hosts do.
    template <typename Interface>
    Steinberg::IPtr<Interface> queryAs (Steinberg::FUnknown* object, const Steinberg::TUID iid)
    {
        void* result = nullptr;

        if (object == nullptr || object->queryInterface (iid, &result) != Steinberg::kResultOk)
            return {};

        return Steinberg::owned (static_cast<Interface*> (result));
    }
}
