// Runs with a German locale named by the environment (LANG=de_DE.UTF-8, see CMakeLists.txt),
// as on a German user's machine, while the process itself stays in the "C" locale, as many
// hosts do so that their session files always read and write numbers alike.

#include "DisplayLanguage.h"
#include "VellomaricAudioProcessorEditor.h"

#include "EditorWindows.h"
#include "support/MessagePump.h"
#include "support/XKeyPress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <vector>

namespace
{
    std::atomic<int> localeSettings { 0 };
}

// Every call in this process that sets a locale, the module's own code included, passes
// through here and is counted: a switch that is undone at once leaves nothing to compare
// afterwards.
extern "C" char* setlocale (int category, const char* locale) noexcept
{
    using Setlocale = char* (*) (int, const char*);
    static const auto libraryCall = reinterpret_cast<Setlocale> (dlsym (RTLD_NEXT, "setlocale"));

    if (locale != nullptr)
        ++localeSettings;

    return libraryCall (category, locale);
}

namespace
{
    struct Category
    {
        int category;
        const char* name;
    };

    constexpr Category categories[] { { LC_ALL, "LC_ALL" }, { LC_CTYPE, "LC_CTYPE" }, { LC_NUMERIC, "LC_NUMERIC" },
                                      { LC_TIME, "LC_TIME" }, { LC_COLLATE, "LC_COLLATE" },
                                      { LC_MONETARY, "LC_MONETARY" }, { LC_MESSAGES, "LC_MESSAGES" },
                                      { LC_PAPER, "LC_PAPER" }, { LC_NAME, "LC_NAME" }, { LC_ADDRESS, "LC_ADDRESS" },
                                      { LC_TELEPHONE, "LC_TELEPHONE" }, { LC_MEASUREMENT, "LC_MEASUREMENT" },
                                      { LC_IDENTIFICATION, "LC_IDENTIFICATION" } };

    /** What the host sees of the process's locale: every category's name, and a half as the
        C library formats it. */
    std::vector<std::string> processLocale()
    {
        std::vector<std::string> seen;

        for (const auto& [category, name] : categories)
            seen.push_back (std::string (name) + "=" + std::setlocale (category, nullptr));

        char half[32];
        std::snprintf (half, sizeof (half), "%g", 0.5);
        seen.push_back (std::string ("0.5 formats as ") + half);
        return seen;
    }

    /** True when the environment names a locale that can be loaded and writes a decimal comma;
        without one, nothing here could show a switch. */
    bool environmentHasADecimalCommaLocale()
    {
        const auto environmentLocale = newlocale (LC_ALL_MASK, "", static_cast<locale_t> (nullptr));

        if (environmentLocale == static_cast<locale_t> (nullptr))
            return false;

        const bool comma = std::string (nl_langinfo_l (RADIXCHAR, environmentLocale)) == ",";
        freelocale (environmentLocale);
        return comma;
    }

    class InAGermanEnvironment : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! environmentHasADecimalCommaLocale())
                GTEST_SKIP() << "the environment names no loadable decimal-comma locale (LANG=de_DE.UTF-8 and "
                                "LOCPATH with a compiled de_DE.UTF-8)";

            ASSERT_NE (std::setlocale (LC_ALL, "C"), nullptr);
        }

        void TearDown() override
        {
            std::setlocale (LC_ALL, "C");
        }
    };
}

TEST_F (InAGermanEnvironment, TheEditorItsAboutBoxAndAKeyPressedInItNeverSetTheProcessLocale)
{
    const auto before = processLocale();
    ASSERT_EQ (before.back(), "0.5 formats as 0.5");
    const auto settingsBefore = localeSettings.load();

    {
        VellomaricAudioProcessor processor;
        processor.introShown = true;
        const auto editor = std::make_unique<VellomaricAudioProcessorEditor> (processor);
        editor->showAboutBox();

        auto* about = EditorWindows::waitForVisibleAlertWindow();
        ASSERT_NE (about, nullptr);
        EXPECT_EQ (processLocale(), before) << "while the About box shows";

        // Return, as the X server delivers it, presses the box's one button and closes it.
        ASSERT_TRUE (MessagePump::runUntil ([&] { return about->getPeer() != nullptr && about->hasKeyboardFocus (true); }, 5000));
        ASSERT_EQ (XKeyPress::send (about->getPeer()->getNativeHandle(), "Return"), "");
        EXPECT_TRUE (MessagePump::runUntil ([&] { return ! about->isVisible(); }, 5000)) << "the key reached the box";
    }

    MessagePump::runUntil ([] { return EditorWindows::alertWindows (false).empty(); }, 5000);
    EXPECT_EQ (processLocale(), before) << "after the editor has gone";
    EXPECT_EQ (localeSettings.load() - settingsBefore, 0) << "calls that set a locale, even for a moment";
}

// JUCE's own answer is the oracle; it switches the process into the environment's locale to
// get it, and each row puts the process back into "C".
TEST_F (InAGermanEnvironment, DisplayLanguageIsJucesTextReadWithoutSwitchingTheLocale)
{
    struct Row
    {
        const char* environmentLocale;
        const char* expected;    // worked out by hand, where the locale is one of ours
    };

    for (const auto& [environmentLocale, expected] : { Row { "de_DE.UTF-8", "German-Germany" },
                                                       Row { "ja_JP.UTF-8", "Japanese-Japan" },
                                                       Row { "C", nullptr },
                                                       Row { "xx_NOWHERE.UTF-8", nullptr } })
    {
        SCOPED_TRACE (std::string ("LC_ALL=") + environmentLocale);
        ASSERT_EQ (::setenv ("LC_ALL", environmentLocale, 1), 0);

        const auto before = processLocale();
        const auto ours = DisplayLanguage::get();
        EXPECT_EQ (processLocale(), before);

        if (expected != nullptr)
        {
            EXPECT_EQ (ours.toStdString(), expected);
        }

        EXPECT_EQ (ours, juce::SystemStats::getDisplayLanguage());
        std::setlocale (LC_ALL, "C");
    }

    ::unsetenv ("LC_ALL");
}
