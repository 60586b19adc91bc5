#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "MakerWebSite.h"

// Every test executable runs with JUCE initialised, as inside a host: the message manager
// exists and this thread is its message thread.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    const juce::ScopedJuceInitialiser_GUI juce;

    // Tests never reach the internet: unless a test points the editor at a server of its
    // own, the maker's site is a closed port on this machine and pages open nowhere.
    const MakerWebSite::ScopedOverride offline ("http://127.0.0.1:1", nullptr);

    return RUN_ALL_TESTS();
}
