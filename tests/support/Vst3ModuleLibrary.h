#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#if defined (_WIN32)
 // The test hosts that include this also use the standard library's min and max.
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

#include <algorithm>
#include <string>

/** The built VST3 module, loaded as a host's scanner loads it, without JUCE's hosting layer:
    entered and left through its platform's entry and exit calls, its factory held meanwhile.
    Needs nothing of JUCE, so a host without a JUCE of its own can load it too. */
struct Vst3Module
{
    Vst3Module()
    {
       #if defined (_WIN32)
        std::string path (VELLOMARIC_VST3_BINARY);
        std::replace (path.begin(), path.end(), '/', '\\');
        handle = LoadLibraryA (path.c_str());

        if (handle == nullptr)
            return;

        if (auto* entry = reinterpret_cast<bool (PLUGIN_API*)()> (symbol ("InitDll")))
            entered = entry();
       #else
        handle = dlopen (VELLOMARIC_VST3_BINARY, RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
            return;

        if (auto* entry = reinterpret_cast<bool (*) (void*)> (symbol ("ModuleEntry")))
            entered = entry (handle);
       #endif

        if (auto* get = reinterpret_cast<Steinberg::IPluginFactory* (PLUGIN_API*)()> (symbol ("GetPluginFactory")))
            factory = get();
    }

    ~Vst3Module()
    {
        if (factory != nullptr)
            factory->release();

        if (handle == nullptr)
            return;

       #if defined (_WIN32)
        if (auto* exit = reinterpret_cast<bool (PLUGIN_API*)()> (symbol ("ExitDll")))
            exit();

        FreeLibrary (handle);
       #else
        if (auto* exit = reinterpret_cast<bool (*)()> (symbol ("ModuleExit")))
            exit();

        dlclose (handle);
       #endif
    }

   #if defined (_WIN32)
    void* symbol (const char* name) const { return reinterpret_cast<void*> (GetProcAddress (handle, name)); }
    static std::string loadError()        { return "error " + std::to_string (GetLastError()); }

    HMODULE handle = nullptr;
   #else
    void* symbol (const char* name) const { return dlsym (handle, name); }
    static std::string loadError()        { return dlerror(); }

    void* handle = nullptr;
   #endif

    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;
};
