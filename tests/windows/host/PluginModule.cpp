/*
 * Loads a VST3 module through the platform loader, first turning a bundle folder into its binary
 * path, then calls the module's entry function and takes a factory from GetPluginFactory that the
 * object keeps. Each stage that fails sets error and returns, so a later stage runs only after the
 * earlier ones succeed. The destructor undoes these steps in reverse order: it releases the
 * factory, calls the exit function only if entry succeeded, and then unloads the library.
 */
#include "PluginModule.h"

#include <filesystem>

#ifdef _WIN32
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

namespace
{
    using GetFactoryFunction = Steinberg::IPluginFactory* (PLUGIN_API*)();

   #ifdef _WIN32
    constexpr const char* bundleArchitectureFolder = "x86_64-win";
    constexpr const char* binaryExtension = ".vst3";
    using EntryFunction = bool (PLUGIN_API*)();
   #else
    constexpr const char* bundleArchitectureFolder = "x86_64-linux";
    constexpr const char* binaryExtension = ".so";
    using EntryFunction = bool (PLUGIN_API*) (void*);
   #endif
    using ExitFunction = bool (PLUGIN_API*)();

    // A path that is not a directory, including one that does not exist, comes back unchanged. On
    // Windows, the folder "Synth.vst3" becomes "Synth.vst3/Contents/x86_64-win/Synth.vst3".
    std::string resolveBinary (const std::string& path)
    {
        namespace fs = std::filesystem;
        const fs::path given (path);

        if (! fs::is_directory (given))
            return path;

        // stem() drops the folder's extension, so "Synth.vst3" gives "Synth".
        const auto stem = given.filename().stem().string();
        return (given / "Contents" / bundleArchitectureFolder / (stem + binaryExtension)).string();
    }
}

PluginModule::PluginModule (const std::string& path)
    : binaryPath (resolveBinary (path))
{
   #ifdef _WIN32
    const auto wide = std::filesystem::path (binaryPath).wstring();
    handle = reinterpret_cast<void*> (LoadLibraryW (wide.c_str()));
   #else
    handle = dlopen (binaryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
   #endif

    if (handle == nullptr)
    {
        error = "cannot load " + binaryPath;
        return;
    }

   #ifdef _WIN32
    auto entry = reinterpret_cast<EntryFunction> (findSymbol ("InitDll"));
    // The entry function is called only if the symbol exists; when entered stays false, the
    // destructor skips the exit call.
    entered = entry != nullptr && entry();
   #else
    auto entry = reinterpret_cast<EntryFunction> (findSymbol ("ModuleEntry"));
    entered = entry != nullptr && entry (handle);
   #endif

    if (! entered)
    {
        error = "the module's entry call failed";
        return;
    }

    factory = createFactory();

    if (factory == nullptr)
        error = "GetPluginFactory gave no factory";
}

PluginModule::~PluginModule()
{
    // The factory's release runs module code, so it must happen before the exit call and the
    // unload.
    if (factory != nullptr)
        factory->release();

   #ifdef _WIN32
    const char* exitName = "ExitDll";
   #else
    const char* exitName = "ModuleExit";
   #endif

    if (entered)
        if (auto exitCall = reinterpret_cast<ExitFunction> (findSymbol (exitName)))
            exitCall();

    if (handle != nullptr)
    {
       #ifdef _WIN32
        FreeLibrary (reinterpret_cast<HMODULE> (handle));
       #else
        dlclose (handle);
       #endif
    }
}

Steinberg::IPluginFactory* PluginModule::createFactory() const
{
    // A missing symbol yields null, which leaves isLoaded() false when this result is stored as
    // factory.
    if (auto getFactory = reinterpret_cast<GetFactoryFunction> (findSymbol ("GetPluginFactory")))
        return getFactory();

    return nullptr;
}

void* PluginModule::findSymbol (const char* name) const
{
    if (handle == nullptr)
        return nullptr;

   #ifdef _WIN32
    return reinterpret_cast<void*> (GetProcAddress (reinterpret_cast<HMODULE> (handle), name));
   #else
    return dlsym (handle, name);
   #endif
}
