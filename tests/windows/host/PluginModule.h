#pragma once

#include <pluginterfaces/base/ipluginbase.h>

#include <string>

// A VST3 module loaded the way a host loads it: the platform's loader, the
// module's entry call (InitDll on Windows, ModuleEntry on Linux), then
// GetPluginFactory; the exit call runs when the module is dropped.
class PluginModule
{
public:
    // Takes either the module file or its bundle folder ("X.vst3", whose
    // binary sits under Contents/<architecture>/).
    explicit PluginModule (const std::string& path);
    ~PluginModule();

    PluginModule (const PluginModule&) = delete;
    PluginModule& operator= (const PluginModule&) = delete;

    bool isLoaded() const { return factory != nullptr; }
    const std::string& getError() const { return error; }
    const std::string& getBinaryPath() const { return binaryPath; }

    // A new reference on every call, as GetPluginFactory hands out; the caller releases it.
    Steinberg::IPluginFactory* createFactory() const;

    // The factory this module object keeps for its lifetime.
    Steinberg::IPluginFactory* getFactory() const { return factory; }

private:
    void* findSymbol (const char* name) const;

    std::string binaryPath;
    std::string error;
    void* handle = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
};
