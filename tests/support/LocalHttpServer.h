#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>
#include <vector>

/**
    A tiny HTTP server on 127.0.0.1 for tests that make web requests: it answers each
    request with the status (and redirect target) that its handler chooses, later or never.
    It listens on a port the system picks and stops when destroyed.
*/
class LocalHttpServer : private juce::Thread
{
public:
    struct Response
    {
        int status = 200;
        juce::String location;     // sent as a Location header when not empty
        int delayMs = 0;           // the answer goes out this much later
        bool answers = true;       // false: accept, read the request and stay silent

        static Response withStatus (int status, int delayMs = 0)    { Response r; r.status = status; r.delayMs = delayMs; return r; }
        static Response redirectTo (const juce::String& target)     { Response r; r.status = 302; r.location = target; return r; }
        static Response silence()                                   { Response r; r.answers = false; return r; }
    };

    /** Chooses the response for a request target ("/path?query"). Server thread. */
    using Handler = std::function<Response (const juce::String& target)>;

    explicit LocalHttpServer (Handler handlerToUse);
    ~LocalHttpServer() override;

    /** "http://127.0.0.1:<port>". */
    [[nodiscard]] juce::String getAddress() const;

    /** The request lines received so far ("GET /x HTTP/1.1"), in arrival order. */
    [[nodiscard]] juce::StringArray getRequestLines() const;

    /** Waits until at least the given number of requests has come in. */
    bool waitForRequests (int count, int timeoutMs) const;

    /** Waits until every request so far has been answered (or is one that never will be). */
    bool waitUntilAnswered (int timeoutMs) const;

    /** A port on 127.0.0.1 on which nothing listens. */
    [[nodiscard]] static int findClosedPort();

private:
    struct HeldConnection
    {
        std::unique_ptr<juce::StreamingSocket> socket;
        Response response;
        juce::int64 dueTimeMs = 0;
    };

    void run() override;
    void acceptConnection();
    void sendDueAnswers();
    static juce::String readRequestHead (juce::StreamingSocket&);
    static void sendAnswer (juce::StreamingSocket&, const Response&);

    Handler handler;
    juce::StreamingSocket listener;
    int port = 0;

    std::vector<HeldConnection> held;

    mutable std::mutex lock;
    juce::StringArray requestLines;
    int numPending = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalHttpServer)
};
