/*
 * Checks the About box texts that AboutBoxTexts::forDisplayLanguage chooses for a display-language
 * string. Each text is compared byte for byte with the English or Japanese text it must be. The
 * message is checked only up to its credits, and its closing rights notice is checked on its own.
 * A table of language strings fixes which ones count as Japanese.
 */
#include "AboutBoxTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // The message up to the blank line after the credits; noticeAfter takes whatever follows it as
    // the rights notice.
    const std::string englishMessageStart = "Version:1.0.6\n"
                                            "\n"
                                            "Sound design : Odran Kessamir\n"
                                            "UI Design : MORISHIKAWA\n"
                                            "Development : KARVO-AUDIO\n"
                                            "Distribute : tavistra Corp.\n"
                                            "\n";

    const std::string japaneseMessageStart = "Version:1.0.6\n"
                                             "\n"
                                             "サウンドデザイン : オドラン景丸\n"
                                             "UIデザイン : 森鹿工房\n"
                                             "開発 : KARVO-AUDIO（カルヴォ・オーディオ）\n"
                                             "販売 : （株）たびすとら\n"
                                             "\n";

    /** The rights notice: whatever follows the blank line after the credits. */
    std::string noticeAfter (const std::string& message, const std::string& start)
    {
        // The message must begin with start, which only the parameterised test checks; a message
        // shorter than start makes substr throw std::out_of_range.
        return message.substr (start.size());
    }
}

struct ExpectedTexts
{
    const char* language;
    std::string aboutTitle, messageStart, questionTitle, questionMessage, getVersionButton, laterButton;
};

void PrintTo (const ExpectedTexts& e, std::ostream* os)    { *os << "language " << e.language; }

class AboutBoxTextsByLanguage : public ::testing::TestWithParam<ExpectedTexts> {};

TEST_P (AboutBoxTextsByLanguage, AreTheSystemsOwnByteForByte)
{
    const auto& expected = GetParam();
    // The message is compared only up to its credits, because the notice after them is tested
    // separately below.
    const auto texts = AboutBoxTexts::forDisplayLanguage (expected.language);

    EXPECT_EQ (texts.aboutTitle.toStdString(), expected.aboutTitle);
    EXPECT_EQ (texts.aboutMessage.toStdString().substr (0, expected.messageStart.size()), expected.messageStart);
    EXPECT_EQ (texts.questionTitle.toStdString(), expected.questionTitle);
    EXPECT_EQ (texts.questionMessage.toStdString(), expected.questionMessage);
    EXPECT_EQ (texts.getVersionButton.toStdString(), expected.getVersionButton);
    EXPECT_EQ (texts.laterButton.toStdString(), expected.laterButton);
}

INSTANTIATE_TEST_SUITE_P (Languages, AboutBoxTextsByLanguage,
    ::testing::Values (ExpectedTexts { "en-US", "About Vellomaric", englishMessageStart,
                                       "New Vellomaric is released", "Do you want to get the new version ? ",
                                       "Yes, open the webpage", "No, check later" },
                       ExpectedTexts { "ja-JP", "Vellomaricについて", japaneseMessageStart,
                                       "新しいバージョンのVellomaricがリリースされています",
                                       "Webサイトから新しいバージョンを入手しますか？ ",
                                       "はい", "いいえ" }),
    [] (const auto& testCase) { return std::string (testCase.param.language[0] == 'j' ? "Japanese" : "English"); });

TEST (AboutBoxTexts, OkButtonKeepsItsBlanks)
{
    // The blanks around OK are part of the text, and the editor test clicks the button by this
    // exact string.
    EXPECT_EQ (std::string (AboutBoxTexts::aboutButtonText), "  OK  ");
}

TEST (AboutBoxTexts, MessageEndsWithOneRightsNoticeLineShared)
{
    const auto english = AboutBoxTexts::forDisplayLanguage ("en-US").aboutMessage.toStdString();
    const auto japanese = AboutBoxTexts::forDisplayLanguage ("ja").aboutMessage.toStdString();
    const auto notice = noticeAfter (english, englishMessageStart);

    EXPECT_FALSE (notice.empty());
    // No line break anywhere in the notice: it is one line, and nothing follows it.
    EXPECT_EQ (notice.find ('\n'), std::string::npos) << "one last line, no line break after it";
    EXPECT_NE (notice.find ("KARVO-AUDIO"), std::string::npos);
    // The Japanese message must end with the same notice bytes as the English one.
    EXPECT_EQ (noticeAfter (japanese, japaneseMessageStart), notice) << "the same notice in Japanese";
}

// Windows gives the display language as a code; JUCE on Linux gives the locale's language
// name and territory ("Japanese-Japan" for ja_JP.UTF-8, "Japanese" for a locale without one).
TEST (AboutBoxTexts, JapaneseForTheJaCodeAndForLinuxsNameOfJapanese)
{
    struct Case { const char* language; bool japanese; };

    // The match is exact and case-sensitive: "JA-JP" gets English, and so does "Japanese Sign
    // Language" although it starts with "Japanese". An empty string gets English.
    for (const auto& [language, japanese] : { Case { "ja-JP", true },
                                              Case { "ja", true },
                                              Case { "Japanese-Japan", true },
                                              Case { "Japanese", true },
                                              Case { "en-US", false },
                                              Case { "English-United States", false },
                                              Case { "zh-CN", false },
                                              Case { "JA-JP", false },
                                              Case { "Japanese Sign Language", false },
                                              Case { "", false } })
    {
        const auto texts = AboutBoxTexts::forDisplayLanguage (language);
        // Only the Japanese texts have this later button, so it shows which language was chosen.
        EXPECT_EQ (texts.laterButton.toStdString() == "いいえ", japanese) << "language \"" << language << "\"";
    }
}
