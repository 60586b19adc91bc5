#include "UpdateCheck.h"

#include "MakerWebSite.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <dlfcn.h>
#elif JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    /** Keeps the module that holds this code loaded until the process ends, for a query
        thread that a shutdown could not stop in time. */
    void keepModuleLoadedForGood()
    {
       #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
        Dl_info info {};

        if (dladdr (reinterpret_cast<const void*> (&keepModuleLoadedForGood), &info) != 0 && info.dli_fname != nullptr)
            dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
       #elif JUCE_WINDOWS
        HMODULE module = nullptr;
        GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                            reinterpret_cast<LPCWSTR> (&keepModuleLoadedForGood), &module);
       #endif
    }

    /** The queries running in this module: the threads it started, how many bodies are
        still running, and the streams that a shutdown can cancel. */
    class RunningChecks
    {
    public:
        static RunningChecks& get()
        {
            static Owner owner;
            return *owner.instance;
        }

        void threadStarting()
        {
            const std::scoped_lock lock (mutex);
            ++numRunning;

            // Starting a query means the module is alive again after an earlier shutdown.
            cancelling = false;
        }

        void threadFinished()
        {
            {
                const std::scoped_lock lock (mutex);
                --numRunning;

                const auto self = std::this_thread::get_id();

                if (std::any_of (threads.begin(), threads.end(), [self] (const auto& t) { return t.get_id() == self; }))
                    finishedThreads.push_back (self);
            }

            allFinished.notify_all();
        }

        /** Starts a thread that this module joins later, so that it can know when the thread
            has really left the module's code. Throws when the system refuses a new thread. */
        void launch (std::function<void()> body)
        {
            std::vector<std::thread> done;

            {
                // Listed before the body can report itself finished.
                const std::scoped_lock lock (mutex);
                threads.emplace_back (std::move (body));
                done = takeFinishedThreads();
            }

            // Their bodies have ended; joining only waits for them to return.
            for (auto& t : done)
                t.join();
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

        /** Waits while a cancellation is under way, so that it never reaches a destroyed
            stream. */
        void detach (juce::WebInputStream& stream)
        {
            const std::scoped_lock lock (cancellationMutex, mutex);
            streams.erase (std::remove (streams.begin(), streams.end(), &stream), streams.end());
        }

        /** Refuses new connections and cancels the attached streams on a thread of its own,
            which waitForAll counts among the running queries. Returns at once. */
        void cancelAll()
        {
            {
                const std::scoped_lock lock (mutex);
                cancelling = true;

                if (streams.empty())
                    return;

                ++numRunning;
            }

            // Cancelling can take as long as the network: JUCE's cancel removes the transfer
            // from libcurl, which first waits for a name lookup still running on libcurl's
            // resolver thread, about 10 s with a name server that never answers.
            try
            {
                launch ([this]
                {
                    cancelAttachedStreams();
                    threadFinished();
                });
            }
            catch (...)
            {
                // No thread for the cancellation: the queries end on their own.
                threadFinished();
            }
        }

        /** Lets queries connect again once a shutdown has stopped the running ones. */
        void endCancelling()
        {
            const std::scoped_lock lock (mutex);
            cancelling = false;
        }

        /** Waits at most timeoutMs for every query body to end, then joins the threads whose
            bodies have ended. True when no query is left running. */
        [[nodiscard]] bool waitForAll (int timeoutMs)
        {
            std::vector<std::thread> done;
            bool allDone = false;

            {
                std::unique_lock lock (mutex);
                allDone = allFinished.wait_for (lock, std::chrono::milliseconds (timeoutMs),
                                                [this] { return numRunning == 0; });
                done = takeFinishedThreads();
            }

            for (auto& t : done)
                t.join();

            return allDone;
        }

    private:
        RunningChecks() = default;

        void cancelAttachedStreams()
        {
            // Held throughout, so that no stream can detach and go while it is cancelled; the
            // other lock only while reading the list, so that the shutdown's wait goes on.
            const std::scoped_lock cancellation (cancellationMutex);
            std::vector<juce::WebInputStream*> toCancel;

            {
                const std::scoped_lock lock (mutex);
                toCancel = streams;
            }

            for (auto* stream : toCancel)
                stream->cancel();
        }

        /** Frees the registry when the module unloads, unless a query thread outlived a
            timed-out shutdown: that thread must still find it intact, so it is left alone. */
        struct Owner
        {
            Owner() : instance (new RunningChecks()) {}

            ~Owner()
            {
                if (instance->waitForAll (0))
                    delete instance;
            }

            RunningChecks* const instance;
        };

        /** Moves the threads whose bodies have ended out of the list. Called under the lock. */
        std::vector<std::thread> takeFinishedThreads()
        {
            std::vector<std::thread> done;

            for (auto it = threads.begin(); it != threads.end();)
            {
                const auto finished = std::find (finishedThreads.begin(), finishedThreads.end(), it->get_id());

                if (finished == finishedThreads.end())
                {
                    ++it;
                    continue;
                }

                finishedThreads.erase (finished);
                done.push_back (std::move (*it));
                it = threads.erase (it);
            }

            return done;
        }

        std::mutex cancellationMutex, mutex;
        std::condition_variable allFinished;
        int numRunning = 0;
        bool cancelling = false;
        std::vector<juce::WebInputStream*> streams;
        std::vector<std::thread> threads;
        std::vector<std::thread::id> finishedThreads;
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

    /** Stops the running queries when JUCE shuts down in this module, which the plug-in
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
            UpdateCheck::stopRunningChecks();
        }

    private:
        ShutdownCanceller() = default;

        static inline ShutdownCanceller* instance = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ShutdownCanceller)
    };

    void launchJoinableThread (std::function<void()> body)
    {
        RunningChecks::get().launch (std::move (body));
    }
}

//==============================================================================
void UpdateCheck::startUpdateCheck (Flag flag)
{
    startUpdateCheck (std::move (flag), launchJoinableThread);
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
        // An exception must not escape a query thread; a query that fails says nothing.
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

bool UpdateCheck::stopRunningChecks()
{
    auto& running = RunningChecks::get();
    running.cancelAll();

    if (running.waitForAll (shutdownWaitMs))
    {
        // The module may be started again (JUCE coming up anew) without being unloaded.
        running.endCancelling();
        return true;
    }

    // A network layer that ignores the cancellation: its thread will still run our code
    // when it wakes, so the module must stay mapped however the host unloads it.
    keepModuleLoadedForGood();
    return false;
}
