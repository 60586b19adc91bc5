// Loads the built Vellomaric.vst3, opens its editor (which starts its real update query),
// releases everything and unloads the module while the query is still ending, many times.
// The process runs in a network of its own, where the maker's site is a peer of the test's
// on 127.0.0.1 that accepts the connection and answers late or never; or where the name
// server, the connection or the site stalls the query in other ways.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include "support/PrivateNetwork.h"
#include "support/ProcessThreads.h"
#include "support/Vst3Module.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
    std::string networkFailure = "not set up";

    /** Whether the condition holds within timeoutMs, looked at every few milliseconds. */
    bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        for (int waited = 0; ! condition() && waited < timeoutMs; waited += 5)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));

        return condition();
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
            return waitUntil ([this, count] { return numAccepted >= count; }, timeoutMs);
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

    //==============================================================================
    /** A network in which the module's update query stalls: it reaches the stall, and stays
        there until the test lets it end. */
    class StallingNetwork
    {
    public:
        virtual ~StallingNetwork() = default;

        /** Whether the query has reached the stall within the time. */
        [[nodiscard]] virtual bool waitForQuery (int timeoutMs) = 0;

        /** Lets the stalled query fail promptly, so that no thread outlives the test. */
        virtual void letQueryEnd() {}
    };

    /** A POSIX socket on 127.0.0.1 that closes with its owner. */
    class LocalSocket
    {
    public:
        LocalSocket (int type, int port, bool nonBlocking = false)
            : fd (socket (AF_INET, type | (nonBlocking ? SOCK_NONBLOCK : 0), 0)), address (loopback (port))
        {
            const int yes = 1;

            if (fd < 0 || setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes)) != 0)
                throw std::runtime_error ("cannot make a socket");
        }

        ~LocalSocket()   { close (fd); }

        void bindAndListen (int backlog)
        {
            if (bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0
                || (backlog >= 0 && listen (fd, backlog) != 0))
                throw std::runtime_error ("cannot listen on 127.0.0.1:" + std::to_string (ntohs (address.sin_port)));
        }

        void startConnecting()   { connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)); }

        /** Waits at most timeoutMs for the socket to become readable. */
        [[nodiscard]] bool waitReadable (int timeoutMs) const
        {
            pollfd entry { fd, POLLIN, 0 };
            return poll (&entry, 1, timeoutMs) > 0;
        }

        const int fd;

    private:
        static sockaddr_in loopback (int port)
        {
            sockaddr_in a {};
            a.sin_family = AF_INET;
            a.sin_port = htons (static_cast<uint16_t> (port));
            a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            return a;
        }

        const sockaddr_in address;
    };

    /** A name server on 127.0.0.1 that takes every query and answers none, until it is let to
        refuse them. The maker's name is in no hosts file, so the system's resolver asks it. */
    class SilentResolver  : public StallingNetwork
    {
    public:
        SilentResolver()
        {
            socket.bindAndListen (-1);

            // Where a file is missing, the resolver already does what its view would make it do:
            // without resolv.conf it asks 127.0.0.1, and without a hosts file it knows no name.
            showIfPresent (resolvConf, "/etc/resolv.conf", "nameserver 127.0.0.1\n");
            showIfPresent (hosts, "/etc/hosts", "127.0.0.1 localhost\n::1 localhost\n");

            reader = std::thread ([this] { readQueries(); });
        }

        ~SilentResolver() override
        {
            stopping = true;
            reader.join();
        }

        bool waitForQuery (int timeoutMs) override
        {
            return waitUntil ([this] { return numQueries > 0; }, timeoutMs);
        }

        void letQueryEnd() override   { refusing = true; }

    private:
        static void showIfPresent (std::optional<PrivateNetwork::ScopedFileView>& view, const char* path, const char* text)
        {
            if (access (path, F_OK) != 0)
                return;

            view.emplace (path, text);

            if (! view->failure().empty())
                throw std::runtime_error (view->failure());
        }

        void readQueries()
        {
            std::vector<std::pair<std::vector<uint8_t>, sockaddr_in>> unanswered;

            while (! stopping)
            {
                if (socket.waitReadable (20))
                {
                    std::vector<uint8_t> packet (512);
                    sockaddr_in from {};
                    socklen_t fromSize = sizeof (from);
                    const auto size = recvfrom (socket.fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*> (&from), &fromSize);

                    if (size >= 12)
                    {
                        packet.resize (static_cast<size_t> (size));
                        unanswered.emplace_back (std::move (packet), from);
                        ++numQueries;
                    }
                }

                if (refusing)
                {
                    // The query itself, flagged as a response with the code "refused".
                    for (auto& [packet, from] : unanswered)
                    {
                        packet[2] |= 0x80;
                        packet[3] = static_cast<uint8_t> ((packet[3] & 0xf0) | 5);
                        sendto (socket.fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*> (&from), sizeof (from));
                    }

                    unanswered.clear();
                }
            }
        }

        std::optional<PrivateNetwork::ScopedFileView> resolvConf, hosts;
        LocalSocket socket { SOCK_DGRAM, 53 };
        std::thread reader;
        std::atomic<bool> stopping { false }, refusing { false };
        std::atomic<int> numQueries { 0 };
    };

    /** The maker's site on 127.0.0.1:443 with its queue of connections full: the system drops
        the query's connection requests, so its connection never completes. */
    class UnansweredConnect  : public StallingNetwork
    {
    public:
        UnansweredConnect()
        {
            listener.bindAndListen (0);

            for (auto& filler : fillers)
                filler.startConnecting();
        }

        bool waitForQuery (int timeoutMs) override
        {
            return waitUntil (aConnectionIsPending, timeoutMs);
        }

    private:
        /** Whether a socket other than the fillers is still sending its connection request
            to the site (state SYN_SENT towards 127.0.0.1:443). */
        static bool aConnectionIsPending()
        {
            std::ifstream table ("/proc/self/net/tcp");
            std::string line;
            int pending = 0;

            while (std::getline (table, line))
                pending += line.find ("0100007F:01BB 02") != std::string::npos ? 1 : 0;

            return pending > numFillersLeftPending;
        }

        // With a backlog of 0 the queue holds one connection; the second filler stays pending.
        static constexpr int numFillersLeftPending = 1;

        LocalSocket listener { SOCK_STREAM, 443 };
        LocalSocket fillers[2] { { SOCK_STREAM, 443, true }, { SOCK_STREAM, 443, true } };
    };

    /** The maker's site on 127.0.0.1:443, which accepts the connection and then sends the
        start of a long secure-connection record one byte at a time, slowly. */
    class TricklingSite  : public StallingNetwork
    {
    public:
        TricklingSite()
        {
            listener.bindAndListen (8);
            sender = std::thread ([this] { trickle(); });
        }

        ~TricklingSite() override
        {
            stopping = true;
            sender.join();
        }

        bool waitForQuery (int timeoutMs) override
        {
            return waitUntil ([this] { return numSent >= 3; }, timeoutMs);
        }

    private:
        void trickle()
        {
            // A handshake record of 16 kB, whose bytes never all arrive.
            const uint8_t header[] { 0x16, 0x03, 0x03, 0x40, 0x00 };
            std::vector<int> peers;

            while (! stopping)
            {
                if (listener.waitReadable (0))
                    if (const auto peer = accept (listener.fd, nullptr, nullptr); peer >= 0)
                        peers.push_back (peer);

                for (const auto peer : peers)
                {
                    const auto position = static_cast<size_t> (numSent);
                    const uint8_t byte = position < sizeof (header) ? header[position] : 0;
                    send (peer, &byte, 1, MSG_NOSIGNAL);
                }

                numSent += peers.empty() ? 0 : 1;
                std::this_thread::sleep_for (std::chrono::milliseconds (200));
            }

            for (const auto peer : peers)
                close (peer);
        }

        LocalSocket listener { SOCK_STREAM, 443 };
        std::thread sender;
        std::atomic<bool> stopping { false };
        std::atomic<int> numSent { 0 };
    };

    /** Whether every thread now was there before, waiting at most timeoutMs for it. */
    bool waitForThreadsToEnd (const std::set<juce::String>& before, int timeoutMs)
    {
        return waitUntil ([&before]
        {
            const auto now = processThreads();
            return std::includes (before.begin(), before.end(), now.begin(), now.end());
        }, timeoutMs);
    }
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
            format.findAllTypesForFile (found, vst3ModuleToScan().getFullPathName());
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

TEST (Vst3Unload, ReleasingTheLastInstanceReturnsInTimeWhateverTheNetworkDoes)
{
    if (! networkFailure.empty())
        GTEST_SKIP() << "no network of our own, so the module's real query cannot be kept local: " << networkFailure;

    // The module waits up to 3 s for its queries at shutdown; the rest is slack for a loaded
    // machine. A stalled name lookup alone takes the system's resolver about 10 s.
    constexpr int releaseBoundMs = 3000 + 2000;

    const std::pair<const char*, std::function<std::unique_ptr<StallingNetwork>()>> networks[] {
        { "a name server that never answers", [] { return std::make_unique<SilentResolver>(); } },
        { "a connection that never completes", [] { return std::make_unique<UnansweredConnect>(); } },
        { "a site that trickles bytes", [] { return std::make_unique<TricklingSite>(); } },
    };

    for (const auto& [name, makeNetwork] : networks)
    {
        SCOPED_TRACE (name);
        const auto network = makeNetwork();
        const auto threadsBefore = processThreads();

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, vst3ModuleToScan().getFullPathName());
        ASSERT_EQ (found.size(), 1);

        juce::String error;
        auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        ASSERT_TRUE (network->waitForQuery (10000)) << "the editor's query never reached the stall";

        // The host closes the editor, releases the last instance and lets the module go.
        const auto start = std::chrono::steady_clock::now();
        editor.reset();
        instance.reset();
        juce::shutdownJuce_GUI();
        const auto releaseMs = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start).count();
        juce::initialiseJuce_GUI();

        std::cout << "[ release  ] " << name << ": " << releaseMs << " ms" << std::endl;
        EXPECT_LT (releaseMs, releaseBoundMs);

        // The query left behind ends on its own in the module, which stays loaded for it.
        network->letQueryEnd();
        EXPECT_TRUE (waitForThreadsToEnd (threadsBefore, 20000)) << "a thread of the module never ended";
    }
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
