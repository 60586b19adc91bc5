/*
 * Tests the update query against a local HTTP server that stands in for the maker's site.
 * checkForUpdate runs one query on the calling thread and writes the shared flag only from an
 * answer it received: true for 202, false for any other status, and untouched when no answer
 * comes. startUpdateCheck runs the query on another thread, either its own or one made by a
 * launcher passed in. waitForRunningChecks, cancelRunningChecks and stopRunningChecks wait for
 * those queries, cancel them, or end them within a bound. Tests that start such queries point the
 * site at the server through MakerWebSite::ScopedOverride and wait until nothing counts as
 * running.
 */
#include "UpdateCheck.h"

#include "MakerWebSite.h"
#include "support/LocalHttpServer.h"
#include "support/ProcessThreads.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <set>
#include <string>
#include <system_error>
#include <thread>

namespace
{
    // The request target the server expects: the update page with the version as its query. The
    // redirect server below compares against it to tell the first request from its hops.
    const juce::String updatePage = "/vellomaric_update.php?v=1.0.6";

    // A fresh flag held by a shared_ptr, so a query on another thread can hold a handle of its own
    // next to the caller's.
    UpdateCheck::Flag makeFlag (bool initialValue = false)
    {
        return std::make_shared<std::atomic<bool>> (initialValue);
    }

    // Polls every 10 ms until the flag is true or about timeoutMs has passed; 10000 gives up to
    // 1000 polls. The load after the loop catches a flag set during the last sleep.
    bool waitForFlag (const UpdateCheck::Flag& flag, int timeoutMs)
    {
        for (int waited = 0; waited < timeoutMs; waited += 10)
        {
            if (flag->load())
                return true;

            juce::Thread::sleep (10);
        }

        return flag->load();
    }

}

//==============================================================================
struct StatusCase
{
    // The HTTP status the server answers every request with.
    int status;
    // The value that status must leave in the flag.
    bool expectedFlag;
};

// Names a case by its status in gtest's output instead of a byte dump of the struct.
void PrintTo (const StatusCase& c, std::ostream* os)    { *os << "status " << c.status; }

class UpdateCheckStatus : public ::testing::TestWithParam<StatusCase> {};

// Besides the flag, the request log must hold exactly one line, so the query makes a single GET
// and does not retry.
TEST_P (UpdateCheckStatus, OnlyStatus202SetsTheFlag)
{
    const auto [status, expectedFlag] = GetParam();
    // The lambda keeps its own copy of status, taken from the structured binding.
    LocalHttpServer server ([status = status] (const juce::String&) { return LocalHttpServer::Response::withStatus (status); });

    // Each answer writes the flag, so it starts from the other value.
    const auto flag = makeFlag (! expectedFlag);
    // Runs on this thread, so the flag holds its final value when the call returns.
    UpdateCheck::checkForUpdate (flag, server.getAddress());

    EXPECT_EQ (flag->load(), expectedFlag) << "status " << status;
    EXPECT_EQ (server.getRequestLines(), juce::StringArray ("GET " + updatePage + " HTTP/1.1"))
        << "one GET of the update page with the version";
}

// Each case is named from its status, for example Status404.
INSTANTIATE_TEST_SUITE_P (Statuses, UpdateCheckStatus,
                          ::testing::Values (StatusCase { 202, true },
                                             StatusCase { 200, false },
                                             StatusCase { 204, false },
                                             StatusCase { 404, false },
                                             StatusCase { 500, false }),
                          [] (const auto& testCase) { return "Status" + std::to_string (testCase.param.status); });

//==============================================================================
struct RedirectCase
{
    // How many redirects the server sends before the last hop answers.
    int numRedirects;
    // The status the last hop answers with.
    int finalStatus;
    // The flag's value before the query, chosen so a write of the answer would show.
    bool initialFlag;
    // The flag value the whole chain must leave.
    bool expectedFlag;
};

void PrintTo (const RedirectCase& c, std::ostream* os)  { *os << c.numRedirects << " redirects to " << c.finalStatus; }

class UpdateCheckRedirects : public ::testing::TestWithParam<RedirectCase> {};

TEST_P (UpdateCheckRedirects, FinalStatusOfAtMostFiveRedirectsCounts)
{
    const auto [numRedirects, finalStatus, initialFlag, expectedFlag] = GetParam();

    // The update page sends the query to /hop1, /hop1 to /hop2, ... the last hop answers.
    LocalHttpServer server ([numRedirects = numRedirects, finalStatus = finalStatus] (const juce::String& target)
    {
        // The update page itself is hop 0; any other target is /hopN and yields N, so /hop3 gives
        // 3.
        const auto hop = target == updatePage ? 0 : target.fromFirstOccurrenceOf ("/hop", false, false).getIntValue();

        // Redirects until hop reaches numRedirects: with 3, the page goes to /hop1, then /hop2,
        // then /hop3, and /hop3 answers with finalStatus.
        if (hop < numRedirects)
            return LocalHttpServer::Response::redirectTo ("/hop" + juce::String (hop + 1));

        return LocalHttpServer::Response::withStatus (finalStatus);
    });

    const auto flag = makeFlag (initialFlag);
    UpdateCheck::checkForUpdate (flag, server.getAddress());

    EXPECT_EQ (flag->load(), expectedFlag) << numRedirects << " redirects to " << finalStatus;
}

// Five redirects still reach the 202. Six end the query, so a flag that starts true keeps it.
// Three redirects to 404 turn a true flag false.
INSTANTIATE_TEST_SUITE_P (Chains, UpdateCheckRedirects,
                          // An answer writes the flag, so it starts from the other value; too
                          // many redirects end the query without an answer, leaving it.
                          ::testing::Values (RedirectCase { 1, 202, false, true },
                                             RedirectCase { 5, 202, false, true },
                                             RedirectCase { 6, 202, true, true },
                                             RedirectCase { 3, 404, true, false }),
                          [] (const auto& testCase)
                          {
                              // For example 6RedirectsTo202.
                              return std::to_string (testCase.param.numRedirects) + "RedirectsTo" + std::to_string (testCase.param.finalStatus);
                          });

//==============================================================================
TEST (UpdateCheck, UnreachableSiteLeavesTheFlagAsItIs)
{
    // Both starting values, so a query that wrote either one would fail the check.
    for (const auto initial : { false, true })
    {
        const auto flag = makeFlag (initial);
        // A port that LocalHttpServer finds closed, so the connection is refused and no answer
        // ever comes.
        UpdateCheck::checkForUpdate (flag, "http://127.0.0.1:" + juce::String (LocalHttpServer::findClosedPort()));

        EXPECT_EQ (flag->load(), initial);
    }
}

TEST (UpdateCheck, SilentSiteIsGivenUpLeavingTheFlagAsItIs)
{
    // A server that takes the request and never answers it.
    LocalHttpServer server ([] (const juce::String&) { return LocalHttpServer::Response::silence(); });
    const auto flag = makeFlag (true);

    // The query runs on another thread so the test can bound its wait instead of hanging with it.
    auto query = std::async (std::launch::async, [&] { UpdateCheck::checkForUpdate (flag, server.getAddress()); });

    // The connection time-out is 3 s; far more than that means the query never gives up.
    ASSERT_EQ (query.wait_for (std::chrono::seconds (30)), std::future_status::ready);
    // Exactly one request reached the server: the query was not tried again after it timed out.
    EXPECT_EQ (server.getRequestLines().size(), 1);
    EXPECT_TRUE (flag->load()) << "a query that got no answer writes nothing";
}

TEST (UpdateCheck, DetachedQueryAnswersOnlyTheSharedFlag)
{
    // A 202 held back for 300 ms by the second argument, the same argument that makes 2500 the 2.5
    // s delay in the test further down.
    LocalHttpServer server ([] (const juce::String&) { return LocalHttpServer::Response::withStatus (202, 300); });
    const MakerWebSite::ScopedOverride site (server.getAddress(), nullptr);

    auto editorsHandle = makeFlag();
    // Watches the flag's lifetime without keeping it alive.
    const std::weak_ptr<std::atomic<bool>> watch = editorsHandle;

    UpdateCheck::startUpdateCheck (editorsHandle);
    // Waits until the request has arrived, so the query already holds its handle before the
    // editor's is dropped.
    ASSERT_TRUE (server.waitForRequests (1, 10000));

    // The editor goes before the answer: the query's handle alone keeps the flag alive,
    // and the flag goes when the query has ended.
    editorsHandle.reset();
    EXPECT_FALSE (watch.expired());

    // Once the query ends, it drops its handle, the last one left, and the flag is freed.
    ASSERT_TRUE (UpdateCheck::waitForRunningChecks (10000));
    EXPECT_TRUE (watch.expired());
}

TEST (UpdateCheck, ShutdownKeepsToItsBoundForAQueryThatWillNotStopAndSaysSo)
{
    // A query thread that stays deaf to the cancellation for longer than the shutdown waits,
    // as one stuck in a network layer that ignores it would.
    std::atomic<bool> lateQueryEnded { false };
    std::thread lateThread;
    // A launcher that stands in for starting the thread: startUpdateCheck hands it the query body,
    // and this thread sleeps shutdownWaitMs plus 2 s before running it, so the shutdown's wait is
    // always over first.
    const auto launchDeafThread = [&] (std::function<void()> body)
    {
        lateThread = std::thread ([&lateQueryEnded, body = std::move (body)]
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (UpdateCheck::shutdownWaitMs + 2000));
            body();
            lateQueryEnded = true;
        });
    };

    // The query counts as running even though its body has not begun.
    UpdateCheck::startUpdateCheck (makeFlag(), launchDeafThread);

    // stopRunningChecks gives up after its bound and returns false while a query is still counted
    // as running; at that point the body has not even run.
    EXPECT_FALSE (UpdateCheck::stopRunningChecks()) << "the shutdown claimed a stop it did not see";
    EXPECT_FALSE (lateQueryEnded) << "the shutdown waited past its bound";

    // Joining ends the thread, which refers to this test's locals; after that nothing is running,
    // and a second stop reports true.
    lateThread.join();
    EXPECT_TRUE (UpdateCheck::stopRunningChecks()) << "nothing is left running once the late query has ended";
}

TEST (UpdateCheck, ThreadThatCannotStartLeavesTheFlagFalse)
{
    const auto flag = makeFlag();
    const auto refuseThread = [] (std::function<void()>)
    {
        // Throws as std::thread does when the system cannot make a thread; startUpdateCheck must
        // swallow it.
        throw std::system_error (std::make_error_code (std::errc::resource_unavailable_try_again));
    };

    EXPECT_NO_THROW (UpdateCheck::startUpdateCheck (flag, refuseThread));
    EXPECT_FALSE (flag->load());
    // A use_count of 1 means the copy meant for the query was released when the launch failed.
    EXPECT_EQ (flag.use_count(), 1) << "no handle left behind by the thread that never ran";
    // With a zero timeout, this only asks whether anything is counted as running.
    EXPECT_TRUE (UpdateCheck::waitForRunningChecks (0)) << "nothing counted as running";
}

TEST (UpdateCheck, ModuleShutdownStopsARunningQuery)
{
    // The first query is answered with 202 only after 2.5 s; later ones at once.
    std::atomic<int> numRequests { 0 };
    LocalHttpServer server ([&] (const juce::String&)
    {
        // The post-increment makes only the first request see 0, so the cancelled query's answer
        // is late and the later query's answer is immediate.
        return LocalHttpServer::Response::withStatus (202, numRequests++ == 0 ? 2500 : 0);
    });
    const MakerWebSite::ScopedOverride site (server.getAddress(), nullptr);

    const auto stoppedFlag = makeFlag();
    UpdateCheck::startUpdateCheck (stoppedFlag);
    ASSERT_TRUE (server.waitForRequests (1, 10000));

    // Cancels, waits for the query to end, then waits until the server has sent its late 202, so
    // the flag is read after the answer that must be ignored.
    UpdateCheck::cancelRunningChecks();
    ASSERT_TRUE (UpdateCheck::waitForRunningChecks (10000));
    ASSERT_TRUE (server.waitUntilAnswered (10000));
    EXPECT_FALSE (stoppedFlag->load()) << "the cancelled query must not take the late 202";

    // A module that is used again after the shutdown checks for updates as before.
    const auto laterFlag = makeFlag();
    // Starting again after a cancellation must still work; the flag turns true when the immediate
    // 202 arrives.
    UpdateCheck::startUpdateCheck (laterFlag);
    EXPECT_TRUE (waitForFlag (laterFlag, 10000));
}

TEST (UpdateCheck, JuceShuttingDownInTheModuleStopsItsQueriesFirst)
{
    LocalHttpServer server ([] (const juce::String&) { return LocalHttpServer::Response::withStatus (202, 2500); });
    const MakerWebSite::ScopedOverride site (server.getAddress(), nullptr);

    const auto flag = makeFlag();
    // Thread names before the query starts; any name that is new after the request arrives belongs
    // to the query.
    const auto threadsBefore = processThreads();
    UpdateCheck::startUpdateCheck (flag);
    ASSERT_TRUE (server.waitForRequests (1, 10000));

    std::set<juce::String> queryThreads;

    for (const auto& thread : processThreads())
        if (threadsBefore.count (thread) == 0)
            queryThreads.insert (thread);

    ASSERT_FALSE (queryThreads.empty());

    // What the plug-in wrappers do when the host releases the plug-in before unloading the
    // module; then JUCE comes up again for the tests that follow, as for a reloaded module.
    juce::shutdownJuce_GUI();
    // Read right after shutdownJuce_GUI returns and before JUCE starts again. With a zero timeout,
    // this only asks whether a query still counts as running.
    const auto stillRunning = ! UpdateCheck::waitForRunningChecks (0);
    const auto threadsAfter = processThreads();
    // JUCE is brought back before the checks, so an ASSERT failing below cannot leave it down for
    // the tests that follow.
    juce::initialiseJuce_GUI();

    EXPECT_FALSE (stillRunning) << "shutdown returned while a query was still running";

    for (const auto& thread : queryThreads)
        EXPECT_EQ (threadsAfter.count (thread), 0u) << "query thread " << thread << " outlived the shutdown";
    ASSERT_TRUE (server.waitUntilAnswered (10000));
    // The 202 came 2.5 s after the request, but the query had already stopped, so the flag stays
    // false.
    EXPECT_FALSE (flag->load());
}
