#pragma once

// JUCE's JPEG loader includes the system's jpeglib.h inside a namespace of its own and then
// names that namespace's `boolean`. In a mingw build, windows.h has already declared the
// global one (unsigned char, the type libjpeg's Windows build uses), so jpeglib.h declares
// none in the namespace. This gives the namespace the same type before the loader is read.
namespace juce::jpeglibNamespace
{
    typedef unsigned char boolean;
}
