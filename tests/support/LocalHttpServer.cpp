/*
 * Serves HTTP on a loopback port the system picks, on its own thread, so tests can see which
 * requests a client makes and control how each is answered. Each connection's request head is read
 * and its request line logged, and the handler's Response decides whether it is answered at once,
 * after delayMs, or held open unanswered until the server is destroyed. The test thread reads
 * requestLines and numPending under lock, while held belongs to the server thread.
 */
#include "LocalHttpServer.h"

namespace
{
    constexpr int pollIntervalMs = 20;
    constexpr int requestReadLimitMs = 2000;

    template <typename Predicate>
    bool waitFor (int timeoutMs, Predicate&& predicate)
    {
        const auto endTime = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! predicate())
        {
            if (juce::Time::getMillisecondCounter() >= endTime)
                return false;

            juce::Thread::sleep (5);
        }

        return true;
    }
}

LocalHttpServer::LocalHttpServer (Handler handlerToUse)
    : juce::Thread ("LocalHttpServer"), handler (std::move (handlerToUse))
{
    if (! listener.createListener (0, "127.0.0.1"))
        throw std::runtime_error ("LocalHttpServer: cannot listen on 127.0.0.1");

    port = listener.getBoundPort();
    startThread();
}

LocalHttpServer::~LocalHttpServer()
{
    // The thread is stopped first so that it no longer walks held while clearing held closes the
    // held sockets.
    stopThread (5000);
    held.clear();
    listener.close();
}

juce::String LocalHttpServer::getAddress() const
{
    return "http://127.0.0.1:" + juce::String (port);
}

juce::StringArray LocalHttpServer::getRequestLines() const
{
    const std::scoped_lock sl (lock);
    return requestLines;
}

bool LocalHttpServer::waitForRequests (int count, int timeoutMs) const
{
    return waitFor (timeoutMs, [&] { return getRequestLines().size() >= count; });
}

bool LocalHttpServer::waitUntilAnswered (int timeoutMs) const
{
    return waitFor (timeoutMs, [&] { const std::scoped_lock sl (lock); return numPending == 0; });
}

// Returns a port nothing listens on, for requests that must fail to connect.
int LocalHttpServer::findClosedPort()
{
    juce::StreamingSocket probe;

    if (! probe.createListener (0, "127.0.0.1"))
        throw std::runtime_error ("LocalHttpServer: cannot find a free port");

    return probe.getBoundPort();    // the listener closes when probe goes
}

//==============================================================================
void LocalHttpServer::run()
{
    while (! threadShouldExit())
    {
        // The timeout bounds each wait, so delayed answers are still sent about every 20 ms even
        // when no new connection arrives.
        if (listener.waitUntilReady (true, pollIntervalMs) == 1)
            acceptConnection();

        sendDueAnswers();
    }
}

void LocalHttpServer::acceptConnection()
{
    std::unique_ptr<juce::StreamingSocket> socket (listener.waitForNextConnection());

    if (socket == nullptr)
        return;

    const auto head = readRequestHead (*socket);
    const auto requestLine = head.upToFirstOccurrenceOf ("\r\n", false, false);
    // Takes what lies between the first and last spaces: "GET /a?b=1 HTTP/1.1" gives "/a?b=1".
    const auto target = requestLine.fromFirstOccurrenceOf (" ", false, false)
                                   .upToLastOccurrenceOf (" ", false, false);
    const auto response = handler (target);

    {
        const std::scoped_lock sl (lock);
        requestLines.add (requestLine);

        // Only delayed answers count as pending, raised under the same lock as the logged line, so
        // waitUntilAnswered cannot see a request logged but not yet pending.
        if (response.answers && response.delayMs > 0)
            ++numPending;
    }

    if (response.answers && response.delayMs <= 0)
    {
        sendAnswer (*socket, response);
        return;
    }

    // Requests the handler never answers are held too; their sockets stay open, and sendDueAnswers
    // skips them.
    held.push_back ({ std::move (socket), response,
                      juce::Time::currentTimeMillis() + response.delayMs });
}

void LocalHttpServer::sendDueAnswers()
{
    const auto now = juce::Time::currentTimeMillis();

    for (auto it = held.begin(); it != held.end();)
    {
        if (it->response.answers && it->dueTimeMs <= now)
        {
            sendAnswer (*it->socket, it->response);
            // Erasing destroys the socket, closing the connection after the answer.
            it = held.erase (it);

            const std::scoped_lock sl (lock);
            --numPending;
        }
        else
        {
            ++it;
        }
    }
}

juce::String LocalHttpServer::readRequestHead (juce::StreamingSocket& socket)
{
    juce::MemoryBlock received;
    const auto endTime = juce::Time::getMillisecondCounter() + (juce::uint32) requestReadLimitMs;

    while (juce::Time::getMillisecondCounter() < endTime)
    {
        const auto text = received.toString();

        if (text.contains ("\r\n\r\n"))
            return text;

        // A timed-out wait loops back to recheck the deadline.
        if (socket.waitUntilReady (true, pollIntervalMs) != 1)
            continue;

        char buffer[1024];
        const auto numRead = socket.read (buffer, (int) sizeof (buffer), false);

        // A closed or failed socket ends the read; the caller gets whatever arrived, possibly no
        // full head.
        if (numRead <= 0)
            break;

        received.append (buffer, (size_t) numRead);
    }

    return received.toString();
}

void LocalHttpServer::sendAnswer (juce::StreamingSocket& socket, const Response& response)
{
    juce::String answer;
    answer << "HTTP/1.1 " << response.status << " Status\r\n"
           << "Content-Length: 0\r\n"
           << "Connection: close\r\n";

    if (response.location.isNotEmpty())
        answer << "Location: " << response.location << "\r\n";

    answer << "\r\n";
    socket.write (answer.toRawUTF8(), (int) answer.getNumBytesAsUTF8());
}
