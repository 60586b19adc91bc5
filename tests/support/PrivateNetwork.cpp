/*
 * Puts the process into network and mount namespaces of its own and shows the test's text over
 * system files. Plain unshare is tried first; when it is refused, a user namespace in which the
 * caller is root grants the rest. showText underlies both enter and ScopedFileView: it writes the
 * text to a temporary file, bind-mounts that over the path and removes the temporary name, so the
 * mounted file has no links left. ScopedFileView uses that zero link count to tell an earlier view
 * of its own.
 */
#include "PrivateNetwork.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    std::string failure (const std::string& what)
    {
        // Reads errno, so it must come straight after the failing call.
        return what + ": " + std::strerror (errno);
    }

    bool writeFile (const char* path, const std::string& text)
    {
        std::ofstream file (path);
        file << text;
        return file.good();
    }

    /** Without root, a user namespace in which this user is root grants the rest. */
    bool unshareAsOwnRoot()
    {
        // Read before unshare, since inside the new user namespace they read as the overflow id
        // until the maps are written.
        const auto uid = getuid();
        const auto gid = getgid();

        if (unshare (CLONE_NEWUSER | CLONE_NEWNET | CLONE_NEWNS) != 0)
            return false;

        // The kernel lets an unprivileged process write gid_map only after setgroups is denied.
        writeFile ("/proc/self/setgroups", "deny");
        // One id each, root inside mapped to the caller: uid 1000 gives "0 1000 1".
        return writeFile ("/proc/self/uid_map", "0 " + std::to_string (uid) + " 1\n")
            && writeFile ("/proc/self/gid_map", "0 " + std::to_string (gid) + " 1\n");
    }

    /** Mounts a file holding the text over path, executable when asked; returns what failed,
        if anything. */
    std::string showText (const std::string& path, const std::string& text, bool executable = false)
    {
        char tempPath[] = "/tmp/vellomaric-view-XXXXXX";
        const auto fd = mkstemp (tempPath);

        if (fd < 0)
            return failure ("creating the file for " + path);

        // Only the name is kept; writeFile reopens the file by path.
        close (fd);

        auto error = writeFile (tempPath, text) ? std::string() : failure ("writing the file for " + path);

        if (error.empty() && executable && chmod (tempPath, 0755) != 0)
            error = failure ("making the file for " + path + " executable");

        if (error.empty() && mount (tempPath, path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            error = failure ("mounting the file over " + path);

        // The mount keeps the file alive after its name is removed.
        std::remove (tempPath);
        return error;
    }

    bool bringLoopbackUp()
    {
        const auto fd = socket (AF_INET, SOCK_DGRAM, 0);

        if (fd < 0)
            return false;

        ifreq request {};
        std::strncpy (request.ifr_name, "lo", IFNAMSIZ - 1);

        auto ok = ioctl (fd, SIOCGIFFLAGS, &request) == 0;
        // The current flags are read first so that only IFF_UP is added; if reading failed, the
        // set is skipped.
        request.ifr_flags |= IFF_UP;
        ok = ok && ioctl (fd, SIOCSIFFLAGS, &request) == 0;

        close (fd);
        return ok;
    }
}

std::string PrivateNetwork::enter (const std::string& hostNamesOnLoopback)
{
    // Works as is under root; otherwise the user namespace is tried.
    if (unshare (CLONE_NEWNET | CLONE_NEWNS) != 0 && ! unshareAsOwnRoot())
        return failure ("no network namespace of our own");

    // Our mounts stay ours, and the host's /etc/hosts is only hidden from this process.
    if (mount ("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failure ("making the mounts private");

    if (const auto error = showText ("/etc/hosts", "127.0.0.1 localhost " + hostNamesOnLoopback + "\n::1 localhost\n");
        ! error.empty())
        return error;

    if (! bringLoopbackUp())
        return failure ("bringing the loopback interface up");

    return {};
}

//==============================================================================
PrivateNetwork::ScopedFileView::ScopedFileView (const std::string& pathToShowAt, const std::string& text, bool executable)
    : path (pathToShowAt)
{
    // The system mounts nothing over a removed file, which an earlier view of ours shows:
    // that view steps aside until this one ends.
    struct stat shown {};

    if (stat (path.c_str(), &shown) == 0 && shown.st_nlink == 0)
    {
        std::ifstream file (path);
        // The earlier view's text is kept so that the destructor can show it again.
        replacedText.emplace (std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>());

        if (umount2 (path.c_str(), MNT_DETACH) != 0)
        {
            error = ::failure ("unmounting the earlier view of " + path);
            return;
        }
    }

    error = showText (path, text, executable);
}

PrivateNetwork::ScopedFileView::~ScopedFileView()
{
    // Only a view that mounted something unmounts it.
    if (error.empty())
        umount2 (path.c_str(), MNT_DETACH);

    if (replacedText.has_value())
        showText (path, *replacedText);
}
