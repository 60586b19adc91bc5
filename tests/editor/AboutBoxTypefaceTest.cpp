// Runs under a Japanese display language (LANG=ja_JP.UTF-8), once per font set-up of the
// machine (see CMakeLists.txt): with a Japanese typeface that JUCE can load, with none at
// all, and with one that fontconfig lists but JUCE cannot load. VELLOMARIC_EXPECTED_TEXTS
// names the texts each set-up must show: "Japanese" or "English".

#include "DisplayLanguage.h"
#include "VellomaricAudioProcessorEditor.h"

#include "EditorWindows.h"
#include "MakerWebSite.h"
#include "support/LocalHttpServer.h"
#include "support/MessagePump.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#if defined (__SANITIZE_ADDRESS__)
 #include <sanitizer/lsan_interface.h>
#endif

using namespace EditorWindows;

namespace
{
    /** A character that no typeface maps: what it draws is the typeface's missing-glyph shape. */
    constexpr int unmappedCharacter = 0xffff;

    juce::String outlineOf (juce::Typeface& typeface, juce::juce_wchar character)
    {
        juce::Path outline;
        typeface.getOutlineForGlyph (static_cast<int> (character), outline);
        return outline.toString();
    }

    /** The characters of text that font draws as its missing-glyph shape. Blanks draw nothing
        either way, like an empty missing-glyph shape, so they are passed over. */
    std::string charactersWithoutGlyph (const juce::Font& font, const juce::String& text)
    {
        auto typeface = font.getTypefacePtr();
        const auto missingShape = outlineOf (*typeface, unmappedCharacter);
        juce::String missing;

        for (auto c : text)
            if (! juce::CharacterFunctions::isWhitespace (c) && outlineOf (*typeface, c) == missingShape)
                missing << c;

        return missing.toStdString();
    }

    /** Checks that every text the alert window draws, its title, its message and its
        buttons, has a glyph for each character in the typeface that draws it. */
    void expectEveryGlyphDrawn (juce::AlertWindow& window)
    {
        auto& lookAndFeel = window.getLookAndFeel();
        const auto title = window.getName();

        EXPECT_EQ (charactersWithoutGlyph (lookAndFeel.getAlertWindowTitleFont(), title), "")
            << "title \"" << title << "\" in " << lookAndFeel.getAlertWindowTitleFont().getTypefacePtr()->getName();
        EXPECT_EQ (charactersWithoutGlyph (lookAndFeel.getAlertWindowMessageFont(), messageOf (window)), "")
            << "message of \"" << title << "\"";

        for (auto* child : childrenOf (window))
        {
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
            {
                EXPECT_EQ (charactersWithoutGlyph (lookAndFeel.getTextButtonFont (*button, button->getHeight()),
                                                   button->getButtonText()), "")
                    << "button \"" << button->getButtonText() << "\"";
            }
        }
    }

    /** fontconfig leaves a few hundred bytes of the system's configuration unreachable when it
        loads it, in any process that asks it for a font. A host has loaded it long before it
        opens the editor; here that first load happens out of the leak check's sight, so that
        the check still sees every allocation of the editor's own queries. */
    void loadFontConfigurationAsAHostHas()
    {
       #if defined (__SANITIZE_ADDRESS__)
        const __lsan::ScopedDisabler systemConfigurationLeaks;
       #endif

        FcInit();
    }

    struct ExpectedTexts
    {
        std::string questionTitle, laterButton, aboutTitle;
    };

    ExpectedTexts expectedTexts()
    {
        const auto* const chosen = std::getenv ("VELLOMARIC_EXPECTED_TEXTS");

        if (chosen != nullptr && std::string (chosen) == "Japanese")
            return { "新しいバージョンのVellomaricがリリースされています", "いいえ", "Vellomaricについて" };

        return { "New Vellomaric is released", "No, check later", "About Vellomaric" };
    }
}

TEST (AboutBoxTypeface, EveryTextOfTheQuestionAndTheAboutBoxHasItsGlyphs)
{
    if (! DisplayLanguage::get().startsWith ("Japanese"))
        GTEST_SKIP() << "needs a Japanese display language (LANG=ja_JP.UTF-8 and LOCPATH with a compiled ja_JP.UTF-8)";

    const auto expected = expectedTexts();
    loadFontConfigurationAsAHostHas();

    // A site that knows a newer version, so that both windows come up.
    LocalHttpServer site ([] (const juce::String&) { return LocalHttpServer::Response::withStatus (202); });
    const MakerWebSite::ScopedOverride toSite (site.getAddress(), nullptr);

    VellomaricAudioProcessor processor;
    processor.introShown = true;
    auto editor = std::make_unique<VellomaricAudioProcessorEditor> (processor);
    ASSERT_TRUE (UpdateCheck::waitForRunningChecks (10000));
    editor->showAboutBox();

    auto* question = waitForVisibleAlertWindow();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName().toStdString(), expected.questionTitle);
    expectEveryGlyphDrawn (*question);

    question->triggerButtonClick (juce::String::fromUTF8 (expected.laterButton.c_str()));
    ASSERT_TRUE (MessagePump::runUntil ([&] { return ! question->isVisible(); }, 5000));

    auto* about = waitForVisibleAlertWindow();
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->getName().toStdString(), expected.aboutTitle);
    expectEveryGlyphDrawn (*about);

    editor.reset();
    MessagePump::runUntil ([] { return alertWindows (false).empty(); }, 5000);
}
