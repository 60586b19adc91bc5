#pragma once

#include <juce_core/juce_core.h>

#include "Vst3ModuleLibrary.h"

/** What a host scans, and JUCE's hosting expects: the bundle on Linux, the module file inside
    the bundle on Windows (<bundle>/Contents/x86_64-win/Vellomaric.vst3). */
inline juce::File vst3ModuleToScan()
{
   #if JUCE_WINDOWS
    return juce::File (VELLOMARIC_VST3_BINARY);
   #else
    // <bundle>/Contents/<arch>-linux/Vellomaric.so
    return juce::File (VELLOMARIC_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
   #endif
}
