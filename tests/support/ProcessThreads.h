#pragma once

#include <juce_core/juce_core.h>

#include <set>

#include <unistd.h>

/** The identifiers of the process's threads now (Linux): a test compares them before and after
    to see whether a thread of the module's was left running. */
inline std::set<juce::String> processThreads()
{
    std::set<juce::String> threads;

    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        threads.insert (task.getFileName());

    return threads;
}

/** The processes whose parent is this one now, finished ones not yet reaped included (Linux):
    a test compares them before and after to see whether a child was left to the host. */
inline std::set<juce::String> childProcesses()
{
    std::set<juce::String> children;
    const auto self = juce::String (getpid());

    for (const auto& process : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        if (! process.getFileName().containsOnly ("0123456789"))
            continue;

        // pid (name) state ppid ...: the name may hold spaces and parentheses, never after its last ")".
        const auto stat = process.getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");

        if (fields.size() > 1 && fields[1] == self)
            children.insert (process.getFileName());
    }

    return children;
}
