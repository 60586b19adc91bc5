#include "UpdateCheck.h"

#include "MakerWebSite.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    /** The queries running in this module: how many threads are still inside its code, and
        the streams that a shutdown can cancel. */
    class RunningChecks
    {
    public:
        /** Never destroyed: a query thread that outlived a timed-out shutdown must still find
            it intact. */
        static RunningChecks& get()
        {
            static auto* const instance = new RunningChecks();
            return *instance;
        }

        void threadStarting()
        {
            const std::scoped_lock lock (mutex);
            ++numThreads;

            // Starting a query means the module is alive again after an earlier shutdown.
            cancelling = false;
        }

        void threadFinished()
        {
            {
                const std::scoped_lock lock (mutex);
                --numThreads;
                finishedThreads.push_back (std::this_thread::get_id());
            }

            allFinished.notify_all();
        }

        /** Keeps a query thread until it is joined. A thread that has reported itself finished
            still returns through this module's code, so only a join proves that it has left;
            the threads that have finished by now are joined here, which takes no longer than
            their last few instructions. */
        void keep (std::thread thread)
        {
            auto finished = takeFinished();
            joinAll (finished);

            const std::scoped_lock lock (mutex);
            threads.push_back (std::move (thread));

            // Threads started by other launchers are not ours to join.
            finishedThreads.erase (std::remove_if (finishedThreads.begin(), finishedThreads.end(),
                                                   [this] (std::thread::id id) { return ! isKept (id); }),
                                   finishedThreads.end());
        }

        /** Joins every kept thread that has finished; one still running after a shutdown
            that gave up waiting is let go. */
        void joinFinished()
        {
            auto finished = takeFinished();
            joinAll (finished);

            const std::scoped_lock lock (mutex);

            for (auto& thread : threads)
                thread.detach();

            threads.clear();
            finishedThreads.clear();
        }

        /** Returns false, registering nothing, while a shutdown is cancelling queries. */
        [[nodiscard]] bool attach (juce::WebInputStream& stream)
        {
            const std::scoped_lock lock (mutex);

            if (cancelling)
                return false;

            streams.push_back (&stream);
            return true;
        }

        void detach (juce::WebInputStream& stream)
        {
            const std::scoped_lock lock (mutex);
            streams.erase (std::remove (streams.begin(), streams.end(), &stream), streams.end());
        }

        void cancelAll()
        {
            const std::scoped_lock lock (mutex);
            cancelling = true;

            // A stream stays attached until its thread has left connect, so cancelling under
            // the lock never reaches a destroyed stream.
            for (auto* stream : streams)
                stream->cancel();
        }

        [[nodiscard]] bool waitForAll (int timeoutMs)
        {
            std::unique_lock lock (mutex);
            return allFinished.wait_for (lock, std::chrono::milliseconds (timeoutMs),
                                         [this] { return numThreads == 0; });
        }

    private:
        RunningChecks() = default;

        std::vector<std::thread> takeFinished()
        {
            const std::scoped_lock lock (mutex);
            std::vector<std::thread> finished;

            for (auto it = threads.begin(); it != threads.end();)
            {
                const auto id = it->get_id();
                const auto found = std::find (finishedThreads.begin(), finishedThreads.end(), id);

                if (found == finishedThreads.end())
                {
                    ++it;
                    continue;
                }

                finishedThreads.erase (found);
                finished.push_back (std::move (*it));
                it = threads.erase (it);
            }

            return finished;
        }

        bool isKept (std::thread::id id) const
        {
            return std::any_of (threads.begin(), threads.end(), [id] (const std::thread& t) { return t.get_id() == id; });
        }

        static void joinAll (std::vector<std::thread>& finished)
        {
            for (auto& thread : finished)
                thread.join();
        }

        std::mutex mutex;
        std::condition_variable allFinished;
        int numThreads = 0;
        std::vector<std::thread> threads;
        std::vector<std::thread::id> finishedThreads;
        bool cancelling = false;
        std::vector<juce::WebInputStream*> streams;
    };

    /** Keeps a stream cancellable for as long as it may be connecting. */
    class AttachedStream
    {
    public:
        explicit AttachedStream (juce::WebInputStream& s)
            : stream (s), attached (RunningChecks::get().attach (s)) {}

        ~AttachedStream()
        {
            if (attached)
                RunningChecks::get().detach (stream);
        }

        [[nodiscard]] bool isAttached() const noexcept  { return attached; }

    private:
        juce::WebInputStream& stream;
        const bool attached;

        JUCE_DECLARE_NON_COPYABLE (AttachedStream)
    };

    /** Cancels the running queries when JUCE shuts down in this module, which the plug-in
        wrappers do when the host releases the plug-in before unloading the module. */
    class ShutdownCanceller : public juce::DeletedAtShutdown
    {
    public:
        static void ensureExists()
        {
            if (instance == nullptr)
                instance = new ShutdownCanceller();
        }

        ~ShutdownCanceller() override
        {
            instance = nullptr;

            // Cancelled streams give up within about a second; the bound only guards
            // against a network layer that ignores the cancellation.
            static constexpr int shutdownWaitMs = 5000;
            RunningChecks::get().cancelAll();
            [[maybe_unused]] const auto allStopped = RunningChecks::get().waitForAll (shutdownWaitMs);
            RunningChecks::get().joinFinished();
        }

    private:
        ShutdownCanceller() = default;

        static inline ShutdownCanceller* instance = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ShutdownCanceller)
    };

    /** The editor never waits for its query; the module joins the thread once it has
        finished, so that no query thread is left inside an unloaded module. */
    void launchQueryThread (std::function<void()> body)
    {
        RunningChecks::get().keep (std::thread (std::move (body)));
    }
}

//==============================================================================
void UpdateCheck::startUpdateCheck (Flag flag)
{
    startUpdateCheck (std::move (flag), launchQueryThread);
}

void UpdateCheck::startUpdateCheck (Flag flag, const ThreadLauncher& launchThread)
{
    ShutdownCanceller::ensureExists();

    auto& running = RunningChecks::get();
    running.threadStarting();

    try
    {
        launchThread ([threadFlag = std::move (flag), address = MakerWebSite::getAddress()]() mutable
        {
            {
                // Released before the thread reports itself finished, so that the flag goes
                // away with the last handle on it while the module is still certainly loaded.
                const auto ownFlag = std::move (threadFlag);
                const auto ownAddress = std::move (address);
                checkForUpdate (ownFlag, ownAddress);
            }

            RunningChecks::get().threadFinished();
        });
    }
    catch (...)
    {
        // No thread for the query: the editor opens all the same and shows no update.
        running.threadFinished();
    }
}

void UpdateCheck::checkForUpdate (const Flag& flag, const juce::String& siteAddress)
{
    try
    {
        const juce::URL url (siteAddress + queryPath + "?v=" + JucePlugin_VersionString);

        juce::WebInputStream stream (url, false);
        stream.withConnectionTimeout (connectionTimeoutMs)
              .withNumRedirectsToFollow (maxRedirects);

        bool connected = false;

        {
            const AttachedStream attached (stream);

            if (! attached.isAttached())
                return;

            connected = stream.connect (nullptr);
        }

        // Only the status counts; the stream closes unread.
        if (connected && ! stream.isError())
            flag->store (stream.getStatusCode() == newVersionStatus);
    }
    catch (...)
    {
        // An exception must not escape a detached thread; a query that fails says nothing.
    }
}

void UpdateCheck::cancelRunningChecks()
{
    RunningChecks::get().cancelAll();
}

bool UpdateCheck::waitForRunningChecks (int timeoutMs)
{
    return RunningChecks::get().waitForAll (timeoutMs);
}
