#pragma once

#include <string>

/**
    Puts the test process into a network of its own: a new network namespace with only the
    loopback interface up, and a view of /etc/hosts in which the given host names resolve to
    127.0.0.1. A module that asks those names for something then reaches a server of the
    test's own, and nothing it does can leave the machine.

    Call it first thing in main, before any thread starts. Needs root, or user namespaces.
*/
namespace PrivateNetwork
{
    /** Returns an empty text on success, otherwise what failed. */
    std::string enter (const std::string& hostNamesOnLoopback);
}
