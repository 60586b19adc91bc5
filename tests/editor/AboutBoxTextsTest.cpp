#include "AboutBoxTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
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
        return message.substr (start.size());
    }
}

TEST (AboutBoxTexts, EnglishTextsByteForByte)
{
    const auto texts = AboutBoxTexts::forDisplayLanguage ("en-US");

    EXPECT_EQ (texts.aboutTitle.toStdString(), "About Vellomaric");
    EXPECT_EQ (texts.questionTitle.toStdString(), "New Vellomaric is released");
    EXPECT_EQ (texts.questionMessage.toStdString(), "Do you want to get the new version ? ");
    EXPECT_EQ (texts.getVersionButton.toStdString(), "Yes, open the webpage");
    EXPECT_EQ (texts.laterButton.toStdString(), "No, check later");

    const auto message = texts.aboutMessage.toStdString();
    ASSERT_EQ (message.substr (0, englishMessageStart.size()), englishMessageStart);
}

TEST (AboutBoxTexts, JapaneseTextsByteForByte)
{
    const auto texts = AboutBoxTexts::forDisplayLanguage ("ja-JP");

    EXPECT_EQ (texts.aboutTitle.toStdString(), "Vellomaricについて");
    EXPECT_EQ (texts.questionTitle.toStdString(), "新しいバージョンのVellomaricがリリースされています");
    EXPECT_EQ (texts.questionMessage.toStdString(), "Webサイトから新しいバージョンを入手しますか？ ");
    EXPECT_EQ (texts.getVersionButton.toStdString(), "はい");
    EXPECT_EQ (texts.laterButton.toStdString(), "いいえ");

    const auto message = texts.aboutMessage.toStdString();
    ASSERT_EQ (message.substr (0, japaneseMessageStart.size()), japaneseMessageStart);
}

TEST (AboutBoxTexts, OkButtonKeepsItsBlanks)
{
    EXPECT_EQ (std::string (AboutBoxTexts::aboutButtonText), "  OK  ");
}

TEST (AboutBoxTexts, MessageEndsWithOneRightsNoticeLineShared)
{
    const auto english = AboutBoxTexts::forDisplayLanguage ("en-US").aboutMessage.toStdString();
    const auto japanese = AboutBoxTexts::forDisplayLanguage ("ja").aboutMessage.toStdString();
    const auto notice = noticeAfter (english, englishMessageStart);

    EXPECT_FALSE (notice.empty());
    EXPECT_EQ (notice.find ('\n'), std::string::npos) << "one last line, no line break after it";
    EXPECT_NE (notice.find ("KARVO-AUDIO"), std::string::npos);
    EXPECT_EQ (noticeAfter (japanese, japaneseMessageStart), notice) << "the same notice in Japanese";
}

TEST (AboutBoxTexts, JapaneseOnlyForLanguagesBeginningWithLowerCaseJa)
{
    struct Case { const char* language; bool japanese; };

    for (const auto& [language, japanese] : { Case { "ja-JP", true },
                                              Case { "ja", true },
                                              Case { "en-US", false },
                                              Case { "zh-CN", false },
                                              Case { "JA-JP", false },
                                              Case { "", false } })
    {
        const auto texts = AboutBoxTexts::forDisplayLanguage (language);
        EXPECT_EQ (texts.laterButton.toStdString() == "いいえ", japanese) << "language \"" << language << "\"";
    }
}
