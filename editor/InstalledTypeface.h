#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Finds an installed typeface for a text on Linux, where the default sans-serif typeface has
    the Latin script only and no typeface name is the same on every system.

    fontconfig knows which typefaces cover which characters and which the user prefers for a
    language; JUCE, though, loads only the font files it finds itself (TrueType and OpenType
    files, not collections), so a typeface counts only when JUCE knows its family too.
*/
namespace InstalledTypeface
{
    /** The family name of an installed typeface that JUCE can load and that has a glyph for
        every character of text (line breaks aside), the first such one in fontconfig's order of
        preference for sans-serif text in the given language (a tag such as "ja"); empty when
        none is installed. Message thread, since it reads JUCE's list of typefaces. */
    [[nodiscard]] juce::String findFor (const char* languageTag, const juce::String& text);
}
