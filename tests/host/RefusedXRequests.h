#pragma once

#include <atomic>
#include <thread>

/** A host thread that keeps making a request the X server refuses, on a connection of its
    own, and the host's error handler, which counts the refusals it is given. Xlib keeps one
    error handler for the whole process: a refusal that goes anywhere else is lost to the host.
*/
class RefusedXRequests
{
public:
    /** Starts refusing at once; a virtual X server that is resetting is waited for. */
    RefusedXRequests();
    ~RefusedXRequests();

    /** False when no display could be opened. */
    bool isOpen() const noexcept   { return display != nullptr; }

    /** Waits until the thread has made this many more requests. */
    void waitForMore (int count) const;

    /** Ends the requests; every refusal has reached a handler by then. */
    void stop();

    /** The requests made, and the refusals the host's handler was given. */
    int made() const noexcept   { return numMade; }
    int seen() const noexcept   { return numSeen; }

private:
    static int count (void* display, void* error);

    void* display = nullptr;
    unsigned long gone = 0;
    void* previousHandler = nullptr;
    std::atomic<int> numMade { 0 }, numSeen { 0 };
    std::atomic<bool> stopping { false };
    std::thread requester;

    RefusedXRequests (const RefusedXRequests&) = delete;
    RefusedXRequests& operator= (const RefusedXRequests&) = delete;
};
