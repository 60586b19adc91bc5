#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

/**
    The background query that asks the maker's site whether a newer version exists.

    Each editor starts one query when it opens. The answer travels only through a shared
    atomic flag that the editor and the query each hold a handle on, so an answer that
    arrives after the editor has closed lands in a flag nobody reads any more.

    The module joins the threads it starts. When JUCE shuts down in this module (the host
    releasing the plug-in before it unloads the module), running queries are cancelled and
    their threads joined, so when the shutdown returns none of them runs the module's code
    any more. The cancellation runs on a thread of its own, since it can wait as long as the
    network does (a name lookup that the name server never answers); the shutdown waits for
    the queries and that thread at most shutdownWaitMs, whatever the network does. Should one
    not have ended by then, the shutdown keeps the module loaded for the rest of the process
    instead of letting the host unmap code that a thread still runs, and returns.
*/
class UpdateCheck
{
public:
    /** The update flag: true once the site has said that a newer version exists. */
    using Flag = std::shared_ptr<std::atomic<bool>>;

    /** Runs a thread body on a new thread; throws when the system refuses a new thread. */
    using ThreadLauncher = std::function<void (std::function<void()>)>;

    static constexpr const char* queryPath = "/vellomaric_update.php";
    static constexpr int connectionTimeoutMs = 3000;
    static constexpr int maxRedirects = 5;

    /** The status with which the site says that a newer version exists. */
    static constexpr int newVersionStatus = 202;

    /** Starts one thread that runs checkForUpdate against the maker's site with a handle of
        its own on the flag, and returns at once. Nothing the caller holds waits for the
        thread; the module joins it once it has ended. If no thread can be started the flag
        simply stays false. Message thread. */
    static void startUpdateCheck (Flag flag);

    /** The same, starting the thread through the given launcher. */
    static void startUpdateCheck (Flag flag, const ThreadLauncher& launchThread);

    /** The query: one GET of the site's update page with the plug-in's version. Sets the flag
        to whether the final status (after at most maxRedirects redirects) is newVersionStatus;
        a failed connection leaves the flag as it is. Blocks; never throws. */
    static void checkForUpdate (const Flag& flag, const juce::String& siteAddress);

    /** Starts cancelling every running query, on a thread of its own, and returns at once;
        each query gives up as soon as the network layer lets it and leaves the flag as it is.
        waitForRunningChecks also waits for the cancellation. Queries started afterwards run
        normally. Any thread. */
    static void cancelRunningChecks();

    /** Waits at most timeoutMs for every query to end and joins the threads of those that
        have, so that they have left this module's code. Returns true when none is left
        running. */
    [[nodiscard]] static bool waitForRunningChecks (int timeoutMs);

    /** The module's shutdown: cancels every running query and joins its thread, waiting at
        most shutdownWaitMs. Returns true when every query thread has left the module's code;
        otherwise the module stays loaded until the process ends. Any thread but a query's. */
    static bool stopRunningChecks();

    /** How long a shutdown waits for cancelled queries: a cancelled one usually ends within
        about a second, but one in a name lookup only when the lookup gives up. */
    static constexpr int shutdownWaitMs = 3000;
};
