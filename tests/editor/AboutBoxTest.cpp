/*
 * Tests the editor's About box and its new-version question against a local HTTP server whose
 * answer status each test chooses. The fixture points the maker's site at that server and records
 * any page the editor would open. openEditorAnswered builds an editor and waits for its update
 * check to finish, so the answer is known before a window is requested. Windows are then found by
 * title while the message loop is pumped. A 200 answer leads straight to the About box; a 202
 * answer puts the question first.
 */
#include "VellomaricAudioProcessorEditor.h"

#include "EditorWindows.h"
#include "MakerWebSite.h"
#include "support/LocalHttpServer.h"
#include "support/MessagePump.h"
#include "support/ProcessThreads.h"

#include <gtest/gtest.h>

using namespace EditorWindows;

namespace
{
    // Windows are found by these exact titles; they are the English texts, which is why SetUp
    // skips under a Japanese display language.
    const std::string aboutTitle = "About Vellomaric";
    const std::string questionTitle = "New Vellomaric is released";

    /** An editor whose update query goes to a local site answering with the given status;
        pages it opens are recorded instead of shown. */
    class EditorWithSite : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (displayLanguageIsJapanese())
                GTEST_SKIP() << "the texts here are the English ones";
        }

        void TearDown() override
        {
            // The editor goes first so that its dialogs can close. Pumping for up to 5000 ms until
            // no alert window is left, hidden ones included, keeps one test's windows out of the
            // next.
            editor.reset();
            MessagePump::runUntil ([] { return alertWindows (false).empty(); }, 5000);
        }

        void openEditorAnswered (int status)
        {
            // The server's responder reads this value, so setting it before the editor is built
            // decides the answer the editor's check receives.
            siteStatus = status;
            editor = std::make_unique<VellomaricAudioProcessorEditor> (processor);
            // Fails the test if the editor's check has not finished within 10000 ms.
            ASSERT_TRUE (UpdateCheck::waitForRunningChecks (10000));
        }

        static juce::AlertWindow* waitForVisibleWindow (const std::string& title)
        {
            juce::AlertWindow* found = nullptr;

            // Returns the last visible window with that title, or null once 5000 ms pass without
            // one.
            MessagePump::runUntil ([&]
            {
                for (auto* window : alertWindows (true))
                    if (window->getName().toStdString() == title)
                        found = window;

                return found != nullptr;
            }, 5000);

            return found;
        }

        std::atomic<int> siteStatus { 200 };
        LocalHttpServer server { [this] (const juce::String&) { return LocalHttpServer::Response::withStatus (siteStatus); } };
        juce::Array<juce::URL> openedPages;
        // Declared after server because it reads server's address, and members are built in
        // declaration order.
        MakerWebSite::ScopedOverride site { server.getAddress(), [this] (const juce::URL& page) { openedPages.add (page); } };

        // Declared before editor, so the editor is destroyed before the processor it was built
        // from.
        VellomaricAudioProcessor processor;
        std::unique_ptr<VellomaricAudioProcessorEditor> editor;
    };
}

//==============================================================================
TEST_F (EditorWithSite, LogoClickShowsTheAboutBoxAndASecondClickReplacesIt)
{
    openEditorAnswered (200);

    auto* logo = dynamic_cast<juce::Button*> (findChild (*editor, "logo"));
    ASSERT_NE (logo, nullptr);
    logo->triggerClick();

    auto* about = waitForVisibleWindow (aboutTitle);
    ASSERT_NE (about, nullptr) << "no update known: the About box comes at once";
    EXPECT_EQ (about->getAlertType(), juce::MessageBoxIconType::NoIcon);
    // "Version:1.0.6" is 13 characters, and the two line breaks that follow make the 15 compared
    // here.
    EXPECT_EQ (messageOf (*about).substr (0, 15), "Version:1.0.6\n\n");
    EXPECT_EQ (buttonsOf (*about), (std::vector<std::pair<std::string, int>> { { "  OK  ", 1 } }));

    about->triggerButtonClick ("  OK  ");
    ASSERT_TRUE (MessagePump::runUntil ([&] { return ! about->isVisible(); }, 5000));

    // A SafePointer turns null when its component is deleted, so the check after the second click
    // proves the hidden box was deleted, not merely reused.
    const juce::Component::SafePointer<juce::AlertWindow> oldAbout (about);
    EXPECT_NE (oldAbout, nullptr) << "a dismissed About box is kept, hidden";

    logo->triggerClick();
    auto* newAbout = waitForVisibleWindow (aboutTitle);
    ASSERT_NE (newAbout, nullptr);
    EXPECT_EQ (oldAbout, nullptr) << "the next About box replaces the hidden one";
    EXPECT_TRUE (openedPages.isEmpty());
}

struct AnswerCase
{
    const char* name;
    int result;               // 0: closed without a button
    bool opensWebPage;
};

// Lets test output show the case by its name instead of its bytes.
void PrintTo (const AnswerCase& c, std::ostream* os)    { *os << c.name; }

class NewVersionQuestion : public EditorWithSite, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P (NewVersionQuestion, ComesFirstAndLeadsToTheWebPageOrTheAboutBox)
{
    // A 202 answer means a newer version is known, so showAboutBox must raise the question before
    // any About box.
    openEditorAnswered (202);
    editor->showAboutBox();

    auto* question = waitForVisibleWindow (questionTitle);
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (alertWindows (true).size(), 1u) << "only the question shows";
    EXPECT_EQ (question->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (messageOf (*question), "Do you want to get the new version ? ");
    EXPECT_EQ (buttonsOf (*question), (std::vector<std::pair<std::string, int>> { { "Yes, open the webpage", 1 },
                                                                                   { "No, check later", 2 } }));

    // Results 1 and 2 are the button values checked above; the default ends the modal state with
    // 0, as closing the window without a button does.
    switch (GetParam().result)
    {
        case 1:  question->triggerButtonClick ("Yes, open the webpage"); break;
        case 2:  question->triggerButtonClick ("No, check later"); break;
        default: question->exitModalState (0); break;
    }

    if (GetParam().opensWebPage)
    {
        ASSERT_TRUE (MessagePump::runUntil ([&] { return openedPages.size() == 1; }, 5000));
        EXPECT_EQ (openedPages[0].toString (true), server.getAddress()) << "the site's root page";

        // Waits a while so that an About box raised after the page opens would have had time to
        // show.
        MessagePump::runFor (200);
        EXPECT_TRUE (alertWindows (true).empty()) << "no About box after the web page";
    }
    else
    {
        auto* about = waitForVisibleWindow (aboutTitle);
        ASSERT_NE (about, nullptr);
        EXPECT_EQ (messageOf (*about).substr (0, 15), "Version:1.0.6\n\n");
        EXPECT_FALSE (question->isVisible());
        EXPECT_TRUE (openedPages.isEmpty());
    }
}

// The generator names the instances Yes, No and Dismissed.
INSTANTIATE_TEST_SUITE_P (Answers, NewVersionQuestion,
                          ::testing::Values (AnswerCase { "Yes", 1, true },
                                             AnswerCase { "No", 2, false },
                                             AnswerCase { "Dismissed", 0, false }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
struct GoneCase
{
    const char* name;
    int siteStatus;
};

void PrintTo (const GoneCase& c, std::ostream* os)    { *os << c.name; }

class DialogOfAClosedEditor : public EditorWithSite, public ::testing::WithParamInterface<GoneCase> {};

TEST_P (DialogOfAClosedEditor, EndsWithoutTouchingTheEditorOrOpeningAnything)
{
    openEditorAnswered (GetParam().siteStatus);
    editor->showAboutBox();
    // With 200 the one window is the About box, with 202 it is the question.
    ASSERT_EQ (alertWindows (true).size(), 1u);

    // The host closes the view while the dialog is open; the framework ends its modal state
    // later and calls back with 0.
    editor.reset();
    // The delayed callback with 0 comes while this runs; it must not reach the deleted editor or
    // open a page.
    MessagePump::runFor (300);

    // false includes hidden windows, so a dismissed but kept About box would also fail this.
    EXPECT_TRUE (alertWindows (false).empty());
    EXPECT_TRUE (openedPages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Dialogs, DialogOfAClosedEditor,
                          ::testing::Values (GoneCase { "AboutBox", 200 }, GoneCase { "Question", 202 }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
TEST_F (EditorWithSite, EachEditorAsksOnceWithItsOwnFlag)
{
    openEditorAnswered (202);
    // Moving the editor out keeps it alive while the next one is built, so both hold their own
    // answers at once.
    auto first = std::move (editor);

    openEditorAnswered (200);
    auto second = std::move (editor);

    // One request per editor: neither repeats its query, and the second does not reuse the first's
    // answer.
    EXPECT_EQ (server.getRequestLines().size(), 2);

    first->showAboutBox();
    EXPECT_NE (waitForVisibleWindow (questionTitle), nullptr) << "the first editor's site said 202";

    second->showAboutBox();
    EXPECT_NE (waitForVisibleWindow (aboutTitle), nullptr) << "the second editor's site said 200";
}

TEST_F (EditorWithSite, EditorClosedBeforeTheAnswerIsUnharmed)
{
    siteStatus = 202;
    LocalHttpServer slowSite ([] (const juce::String&) { return LocalHttpServer::Response::withStatus (202, 300); });
    // This nested override sends the editor's query to slowSite for the rest of the test, with no
    // page opener.
    const MakerWebSite::ScopedOverride slow (slowSite.getAddress(), nullptr);

    editor = std::make_unique<VellomaricAudioProcessorEditor> (processor);
    ASSERT_TRUE (slowSite.waitForRequests (1, 10000));
    // The editor is destroyed once its request has arrived, while that request still waits for its
    // answer.
    editor.reset();

    // The orphaned check must still end, and the server must still be able to send its answer.
    EXPECT_TRUE (UpdateCheck::waitForRunningChecks (10000));
    EXPECT_TRUE (slowSite.waitUntilAnswered (10000));

    // A later editor of the same processor opens normally.
    editor = std::make_unique<VellomaricAudioProcessorEditor> (processor);
    EXPECT_NE (findChild (*editor, "logo"), nullptr);
    EXPECT_TRUE (UpdateCheck::waitForRunningChecks (10000));
}

#if JUCE_LINUX
// The About box opens the maker's site with the system's opener, started from the host's
// process. The host must not be left a child process of ours, running or finished, to reap.
// /bin/true stands in for the opener, so no browser starts.
TEST (MakerSitePage, StartingTheSystemsOpenerLeavesTheHostNoChildOfOurs)
{
    // Every child process after the call must already have been there before it, so any new child,
    // running or finished, fails.
    const auto before = childProcesses();
    ASSERT_TRUE (juce::Process::openDocument ("/bin/true", {}));

    for (const auto& child : childProcesses())
        EXPECT_EQ (before.count (child), 1u) << "child process " << child;
}
#endif
