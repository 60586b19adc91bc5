/*
 * Finds a font for a text by asking fontconfig for every installed font, sorted by how well it
 * suits sans-serif text in a language, then walking that list. It returns the first font that has
 * a glyph for each drawn character of the text and whose family JUCE also lists. Each fontconfig
 * object is held by a unique_ptr with a deleter that calls the matching destroy function, so every
 * early return frees it. The result is empty when fontconfig fails to create an object or no font
 * qualifies.
 */
#include "InstalledTypeface.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace
{
    struct PatternDeleter    { void operator() (FcPattern* p) const noexcept    { FcPatternDestroy (p); } };
    struct FontSetDeleter    { void operator() (FcFontSet* s) const noexcept    { FcFontSetDestroy (s); } };
    struct CharSetDeleter    { void operator() (FcCharSet* c) const noexcept    { FcCharSetDestroy (c); } };
    struct LangSetDeleter    { void operator() (FcLangSet* l) const noexcept    { FcLangSetDestroy (l); } };

    using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
    using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;
    using CharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;
    using LangSet = std::unique_ptr<FcLangSet, LangSetDeleter>;

    const FcChar8* fcText (const char* text)
    {
        return reinterpret_cast<const FcChar8*> (text);
    }

    /** Every installed font, the ones the user's configuration prefers for sans-serif text in
        the language first. */
    FontSet fontsByPreference (const char* languageTag)
    {
        const Pattern pattern (FcPatternCreate());
        const LangSet languages (FcLangSetCreate());

        if (pattern == nullptr || languages == nullptr)
            return {};

        FcLangSetAdd (languages.get(), fcText (languageTag));
        FcPatternAddString (pattern.get(), FC_FAMILY, fcText ("sans-serif"));
        FcPatternAddLangSet (pattern.get(), FC_LANG, languages.get());
        // The user's configuration is applied before the default substitution, as fontconfig
        // requires before it sorts.
        FcConfigSubstitute (nullptr, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute (pattern.get());

        FcResult result;
        // With trimming off, fonts that add no coverage stay in the list, so every installed font
        // is a candidate.
        return FontSet (FcFontSort (nullptr, pattern.get(), FcFalse, nullptr, &result));
    }

    CharSet charactersOf (const juce::String& text)
    {
        CharSet characters (FcCharSetCreate());

        // An empty text gives an empty set, which any font covers, so the first loadable font in
        // preference order wins.
        if (characters != nullptr)
            for (auto c : text)
                if (c >= 0x20)     // line breaks are not drawn
                    FcCharSetAddChar (characters.get(), static_cast<FcChar32> (c));

        return characters;
    }

    bool covers (FcPattern& font, const FcCharSet& characters)
    {
        FcCharSet* fontCharacters = nullptr;

        // A font whose pattern has no character set counts as not covering the text.
        return FcPatternGetCharSet (&font, FC_CHARSET, 0, &fontCharacters) == FcResultMatch
            && FcCharSetIsSubset (&characters, fontCharacters);
    }

    /** The font's family under the name JUCE knows it by, if JUCE knows it: fontconfig also
        lists a family's names in other languages ("VL Gothic" and "VL ゴシック"). */
    juce::String familyKnownTo (const juce::StringArray& loadableFamilies, FcPattern& font)
    {
        FcChar8* family = nullptr;

        // Family values are read by index until fontconfig reports no more; the first name that
        // JUCE lists wins, so fontconfig's order of names decides.
        for (int i = 0; FcPatternGetString (&font, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        {
            const auto name = juce::String::fromUTF8 (reinterpret_cast<const char*> (family));

            if (loadableFamilies.contains (name))
                return name;
        }

        return {};
    }
}

juce::String InstalledTypeface::findFor (const char* languageTag, const juce::String& text)
{
    const auto fonts = fontsByPreference (languageTag);
    const auto characters = charactersOf (text);

    // A null font list or character set means fontconfig failed; there is no fallback.
    if (fonts == nullptr || characters == nullptr)
        return {};

    const auto loadableFamilies = juce::Font::findAllTypefaceNames();

    for (int i = 0; i < fonts->nfont; ++i)
    {
        auto& font = *fonts->fonts[i];

        if (covers (font, *characters))
        {
            const auto family = familyKnownTo (loadableFamilies, font);

            if (family.isNotEmpty())
                return family;
        }
    }

    return {};
}
