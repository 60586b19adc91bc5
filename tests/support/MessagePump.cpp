#include "MessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
    // JUCE's own step of its message loop on Linux and Windows; the plug-in builds without
    // modal loops, so MessageManager::runDispatchLoopUntil is not there to call.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace MessagePump
{
    bool runUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());

        const auto endTime = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        for (;;)
        {
            if (condition())
                return true;

            if (juce::Time::getMillisecondCounter() >= endTime)
                return false;

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }
    }

    void runFor (int milliseconds)
    {
        runUntil ([] { return false; }, milliseconds);
    }
}
