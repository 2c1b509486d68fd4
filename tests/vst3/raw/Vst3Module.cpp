/*
 * Loads a VST3 module's binary through the platform loader, runs its module entry and resolves
 * GetPluginFactory, keeping the first failure as text in error. The loader calls, entry name and
 * signature, bundle folder and extension are chosen at compile time, so the constructor and
 * destructor read the same on Windows and Linux. The destructor calls the module exit only after a
 * successful entry, then unloads the library.
 */
#include "Vst3Module.h"

#include <filesystem>

#if defined (_WIN32)
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

namespace ferrowen::test
{
   #if defined (_WIN32)
    using ModuleEntry = bool (PLUGIN_API*) ();
    using ModuleExit = bool (PLUGIN_API*) ();

    static void* openLibrary (const std::string& path)
    {
        // Going through a wide path keeps non-ASCII paths intact for LoadLibraryW.
        return LoadLibraryW (std::filesystem::path (path).wstring().c_str());
    }

    static void* findSymbol (void* library, const char* name) { return (void*) GetProcAddress ((HMODULE) library, name); }
    static void closeLibrary (void* library)              { FreeLibrary ((HMODULE) library); }
    static std::string lastLoaderError()                  { return "LoadLibrary failed, error " + std::to_string (GetLastError()); }
    static constexpr const char* entryName = "InitDll";
    static constexpr const char* exitName = "ExitDll";
    // A missing entry symbol counts as failure instead of being called; InitDll takes no
    // arguments.
    static bool enter (void* entry, void*)                { return entry != nullptr && ((ModuleEntry) entry)(); }
    static constexpr const char* bundleArchitectureFolder = "x86_64-win";
    static constexpr const char* binaryExtension = ".vst3";
   #else
    using ModuleEntry = bool (PLUGIN_API*) (void*);
    using ModuleExit = bool (PLUGIN_API*) ();

    static void* openLibrary (const std::string& path)   { return dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL); }
    static void* findSymbol (void* library, const char* name) { return dlsym (library, name); }
    static void closeLibrary (void* library)              { dlclose (library); }
    static std::string lastLoaderError()                  { const char* text = dlerror(); return text != nullptr ? text : "dlopen failed"; }
    static constexpr const char* entryName = "ModuleEntry";
    static constexpr const char* exitName = "ModuleExit";
    // ModuleEntry receives the library handle; a null symbol counts as failure.
    static bool enter (void* entry, void* library)        { return entry != nullptr && ((ModuleEntry) entry)(library); }
    static constexpr const char* bundleArchitectureFolder = "x86_64-linux";
    static constexpr const char* binaryExtension = ".so";
   #endif

    static std::string binaryOf (const std::string& path)
    {
        namespace fs = std::filesystem;
        const fs::path given (path);

        if (! fs::is_directory (given))
            return path;

        // For example, the folder "/p/Gain.vst3" resolves on Linux to
        // "/p/Gain.vst3/Contents/x86_64-linux/Gain.so", since its stem is "Gain".
        return (given / "Contents" / bundleArchitectureFolder / (given.stem().string() + binaryExtension)).string();
    }

    Vst3Module::Vst3Module (const std::string& path)
        : binary (binaryOf (path))
    {
        library = openLibrary (binary);

        if (library == nullptr)
        {
            error = "cannot load " + binary + ": " + lastLoaderError();
            return;
        }

        // When entry fails, entered stays false, so the destructor skips the exit but still
        // unloads.
        entered = enter (findSymbol (library, entryName), library);

        if (! entered)
        {
            error = std::string ("the module entry ") + entryName + " is missing or failed";
            return;
        }

        // error stays empty only when loading, entry and this lookup all succeed.
        factoryEntry = (FactoryEntry) findSymbol (library, "GetPluginFactory");

        if (factoryEntry == nullptr)
            error = "GetPluginFactory is not exported";
    }

    Vst3Module::~Vst3Module()
    {
        if (library == nullptr)
            return;

        // The exit pairs only with an entry that returned true, and runs before the library is
        // unloaded.
        if (entered)
            if (auto* exit = findSymbol (library, exitName))
                ((ModuleExit) exit)();

        closeLibrary (library);
    }

    Steinberg::IPtr<Steinberg::IPluginFactory> Vst3Module::getPluginFactory() const
    {
        if (factoryEntry == nullptr)
            return {};

        return Steinberg::owned (factoryEntry());
    }
}
