#pragma once

#include <functional>

/** Runs the message loop of the test's message thread (timers, asynchronous updates, modal
    callbacks) for a while, the way the host's message loop would. */
namespace MessagePump
{
    /** Dispatches messages for the given time. */
    void runFor (int milliseconds);

    /** Dispatches messages until the condition holds; false if it still fails at the time-out. */
    bool runUntil (const std::function<bool()>& condition, int timeoutMs);
}
