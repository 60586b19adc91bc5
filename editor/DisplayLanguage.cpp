#include "DisplayLanguage.h"

#if JUCE_LINUX
 #include <langinfo.h>
 #include <locale.h>

namespace
{
    juce::String languageWithTerritory (const char* language, const char* territory)
    {
        auto result = juce::String::fromUTF8 (language);
        const auto territoryName = juce::String::fromUTF8 (territory);

        if (territoryName.isNotEmpty())
            result << "-" << territoryName;

        return result;
    }
}

juce::String DisplayLanguage::get()
{
    // The locale the environment names (LC_ALL, LC_IDENTIFICATION, LANG), as setlocale (LC_ALL, "")
    // would load it, but as an object that only this function sees.
    const auto environmentLocale = newlocale (LC_ALL_MASK, "", static_cast<locale_t> (nullptr));

    // When the environment names a locale that cannot be loaded, JUCE's switch fails and it
    // reads the process's current locale, which reading it here does without changing it.
    if (environmentLocale == static_cast<locale_t> (nullptr))
        return languageWithTerritory (nl_langinfo (_NL_IDENTIFICATION_LANGUAGE),
                                      nl_langinfo (_NL_IDENTIFICATION_TERRITORY));

    const auto result = languageWithTerritory (nl_langinfo_l (_NL_IDENTIFICATION_LANGUAGE, environmentLocale),
                                               nl_langinfo_l (_NL_IDENTIFICATION_TERRITORY, environmentLocale));
    freelocale (environmentLocale);
    return result;
}

#else

juce::String DisplayLanguage::get()
{
    return juce::SystemStats::getDisplayLanguage();
}

#endif
