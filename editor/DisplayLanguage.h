#pragma once

#include <juce_core/juce_core.h>

/**
    The system's display language, as the editor chooses its texts and typeface by it.

    The module lives in the host's process, so reading the language must never change the
    process's locale, not even for a moment: the locale is the whole process's, and the host's
    own threads read it while they format and parse numbers.
*/
namespace DisplayLanguage
{
    /** The same text as juce::SystemStats::getDisplayLanguage: a code such as "ja-JP" on
        Windows, the locale's language and territory names such as "Japanese-Japan" on Linux.
        On Linux it reads the environment's locale through a locale object of its own, where
        JUCE switches the process into that locale to read it and leaves it there. Any thread. */
    [[nodiscard]] juce::String get();
}
