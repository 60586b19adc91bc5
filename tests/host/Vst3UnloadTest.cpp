// Loads the built Vellomaric.vst3, opens its editor (which starts its real update query),
// releases everything and unloads the module while the query is still ending, many times.
// The process runs in a network of its own, where the maker's site is a peer of the test's
// on 127.0.0.1 that accepts the connection and answers late or never.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include "support/PrivateNetwork.h"

#include <dlfcn.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    std::string networkFailure = "not set up";

    juce::File bundle()
    {
        // <bundle>/Contents/<arch>-linux/Vellomaric.so
        return juce::File (VELLOMARIC_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
    }

    bool moduleIsLoaded()
    {
        auto* handle = dlopen (VELLOMARIC_VST3_BINARY, RTLD_NOW | RTLD_NOLOAD);

        if (handle == nullptr)
            return false;

        dlclose (handle);
        return true;
    }

    /** The maker's site as the module meets it here: port 443 on 127.0.0.1, which accepts
        every connection and then keeps silent, closing each one after the delay that the
        test chose for it, or when the peer is destroyed. */
    class LateSite
    {
    public:
        LateSite()
        {
            if (! listener.createListener (443, "127.0.0.1"))
                throw std::runtime_error ("cannot listen on 127.0.0.1:443");

            acceptor = std::thread ([this] { acceptConnections(); });
        }

        ~LateSite()
        {
            stopping = true;
            listener.close();
            acceptor.join();

            if (closer.joinable())
                closer.join();
        }

        void setNextDelayMs (int delayMs)     { nextDelayMs = delayMs; }
        [[nodiscard]] int getNumAccepted() const { return numAccepted; }

        bool waitForConnections (int count, int timeoutMs) const
        {
            for (int waited = 0; numAccepted < count && waited < timeoutMs; waited += 5)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));

            return numAccepted >= count;
        }

    private:
        struct Held
        {
            std::unique_ptr<juce::StreamingSocket> socket;
            juce::int64 closeAtMs;
        };

        void acceptConnections()
        {
            closer = std::thread ([this] { closeDueConnections(); });

            while (! stopping)
            {
                std::unique_ptr<juce::StreamingSocket> socket (listener.waitForNextConnection());

                if (socket == nullptr)
                    continue;

                const auto delay = nextDelayMs.load();
                const std::scoped_lock lock (mutex);
                held.push_back ({ std::move (socket), delay < 0 ? std::numeric_limits<juce::int64>::max()
                                                                : juce::Time::currentTimeMillis() + delay });
                ++numAccepted;
            }
        }

        void closeDueConnections()
        {
            while (! stopping)
            {
                {
                    const std::scoped_lock lock (mutex);
                    const auto now = juce::Time::currentTimeMillis();
                    held.erase (std::remove_if (held.begin(), held.end(), [now] (const Held& h) { return h.closeAtMs <= now; }),
                                held.end());
                }

                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }

            const std::scoped_lock lock (mutex);
            held.clear();
        }

        juce::StreamingSocket listener;
        std::thread acceptor, closer;
        std::atomic<bool> stopping { false };
        std::atomic<int> nextDelayMs { 0 };
        std::atomic<int> numAccepted { 0 };
        std::mutex mutex;
        std::vector<Held> held;
    };
}

TEST (Vst3Unload, UnloadingWhileUpdateQueriesAreEndingLeavesNoModuleCodeRunning)
{
    if (! networkFailure.empty())
        GTEST_SKIP() << "no network of our own, so the module's real query cannot be kept local: " << networkFailure;

    LateSite site;

    // Answered (closed) at once, a little later, around the unload, or never.
    constexpr int delaysMs[] = { 0, 50, 200, 600, -1 };
    constexpr int numCycles = 20;
    constexpr int editorsPerCycle = 2;

    for (int cycle = 0; cycle < numCycles; ++cycle)
    {
        site.setNextDelayMs (delaysMs[cycle % (int) std::size (delaysMs)]);
        const auto acceptedBefore = site.getNumAccepted();

        {
            juce::VST3PluginFormat format;
            juce::OwnedArray<juce::PluginDescription> found;
            format.findAllTypesForFile (found, bundle().getFullPathName());
            ASSERT_EQ (found.size(), 1);

            std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
            std::vector<std::unique_ptr<juce::AudioProcessorEditor>> editors;

            for (int i = 0; i < editorsPerCycle; ++i)
            {
                juce::String error;
                instances.push_back (format.createInstanceFromDescription (*found[0], 48000.0, 512, error));
                ASSERT_NE (instances.back(), nullptr) << error;
                editors.emplace_back (instances.back()->createEditorIfNeeded());
                ASSERT_NE (editors.back(), nullptr);
            }

            // Each editor's query has reached the site and waits for its answer.
            ASSERT_TRUE (site.waitForConnections (acceptedBefore + editorsPerCycle, 10000)) << "cycle " << cycle;

            editors.clear();
            instances.clear();
        }

        // The host releases the module: JUCE's hosting releases the factory, calls the
        // module's exit and closes the library when it shuts down.
        juce::shutdownJuce_GUI();
        const auto stillLoaded = moduleIsLoaded();
        juce::initialiseJuce_GUI();

        ASSERT_FALSE (stillLoaded) << "cycle " << cycle << ": the module stayed loaded after the host let it go";
    }

    // Any query thread still running would have run unmapped code by now.
    std::this_thread::sleep_for (std::chrono::milliseconds (1500));
    SUCCEED() << site.getNumAccepted() << " queries ended with their module unloaded";
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Before any thread starts: a network namespace applies to the whole process.
    networkFailure = PrivateNetwork::enter ("karvo-audio.example");

    // A DAW has the system's network and TLS libraries loaded for good; so does this host,
    // so that only the plug-in's own module comes and goes with each cycle.
    dlopen ("libcurl-gnutls.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);

    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
