#pragma once

#include <optional>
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

    /** Shows the given text at path (a system file such as /etc/resolv.conf) in place of the
        file's own for as long as it exists; executable, it stands in for a program. Only after
        enter, whose mounts are the process's own; the system's resolver reads such files anew
        on each lookup. */
    class ScopedFileView
    {
    public:
        ScopedFileView (const std::string& path, const std::string& text, bool executable = false);
        ~ScopedFileView();

        /** Empty when the text is shown, otherwise what failed. */
        [[nodiscard]] const std::string& failure() const noexcept  { return error; }

    private:
        std::string path, error;
        std::optional<std::string> replacedText;

        ScopedFileView (const ScopedFileView&) = delete;
        ScopedFileView& operator= (const ScopedFileView&) = delete;
    };
}
