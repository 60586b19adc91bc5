#pragma once

#include <juce_core/juce_core.h>

#include <set>

/** The identifiers of the process's threads now (Linux): a test compares them before and after
    to see whether a thread of the module's was left running. */
inline std::set<juce::String> processThreads()
{
    std::set<juce::String> threads;

    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        threads.insert (task.getFileName());

    return threads;
}
