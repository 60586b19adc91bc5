#pragma once

#include <juce_core/juce_core.h>

/**
    The texts of the About box and of the new-version question, in the user's language:
    Japanese when the system's display language begins with "ja" or is Linux's name for
    Japanese, English for every other.
*/
struct AboutBoxTexts
{
    juce::String aboutTitle;
    juce::String aboutMessage;

    juce::String questionTitle;
    juce::String questionMessage;
    juce::String getVersionButton;
    juce::String laterButton;

    /** The About box's one button, the same in every language. */
    static constexpr const char* aboutButtonText = "  OK  ";

    /** Modal results of the buttons. */
    static constexpr int aboutButtonResult = 1;
    static constexpr int getVersionResult = 1;
    static constexpr int laterResult = 2;

    /** The texts for a display language as juce::SystemStats::getDisplayLanguage gives it. */
    [[nodiscard]] static AboutBoxTexts forDisplayLanguage (const juce::String& displayLanguage);

    /** The texts in one language or the other, for a caller that has chosen it. */
    [[nodiscard]] static AboutBoxTexts english();
    [[nodiscard]] static AboutBoxTexts japanese();

    /** Every text the two windows draw, the About button's included, one after another: what a
        typeface must have glyphs for to draw them. */
    [[nodiscard]] juce::String allTexts() const;

    /** True for a display language that begins with "ja" (case-sensitive), as Windows gives it,
        and for "Japanese" or "Japanese-<territory>", as JUCE gives it on Linux. */
    [[nodiscard]] static bool isJapanese (const juce::String& displayLanguage);
};
