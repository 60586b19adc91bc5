#include "PrivateNetwork.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    std::string failure (const char* what)
    {
        return std::string (what) + ": " + std::strerror (errno);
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
        const auto uid = getuid();
        const auto gid = getgid();

        if (unshare (CLONE_NEWUSER | CLONE_NEWNET | CLONE_NEWNS) != 0)
            return false;

        writeFile ("/proc/self/setgroups", "deny");
        return writeFile ("/proc/self/uid_map", "0 " + std::to_string (uid) + " 1\n")
            && writeFile ("/proc/self/gid_map", "0 " + std::to_string (gid) + " 1\n");
    }

    bool bringLoopbackUp()
    {
        const auto fd = socket (AF_INET, SOCK_DGRAM, 0);

        if (fd < 0)
            return false;

        ifreq request {};
        std::strncpy (request.ifr_name, "lo", IFNAMSIZ - 1);

        auto ok = ioctl (fd, SIOCGIFFLAGS, &request) == 0;
        request.ifr_flags |= IFF_UP;
        ok = ok && ioctl (fd, SIOCSIFFLAGS, &request) == 0;

        close (fd);
        return ok;
    }
}

std::string PrivateNetwork::enter (const std::string& hostNamesOnLoopback)
{
    if (unshare (CLONE_NEWNET | CLONE_NEWNS) != 0 && ! unshareAsOwnRoot())
        return failure ("no network namespace of our own");

    // Our mounts stay ours, and the host's /etc/hosts is only hidden from this process.
    if (mount ("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failure ("making the mounts private");

    char hostsPath[] = "/tmp/vellomaric-hosts-XXXXXX";
    const auto fd = mkstemp (hostsPath);

    if (fd < 0)
        return failure ("creating the hosts file");

    close (fd);

    if (! writeFile (hostsPath, "127.0.0.1 localhost " + hostNamesOnLoopback + "\n::1 localhost\n"))
        return failure ("writing the hosts file");

    const auto mounted = mount (hostsPath, "/etc/hosts", nullptr, MS_BIND, nullptr) == 0;
    const auto error = mounted ? std::string() : failure ("mounting the hosts file");
    std::remove (hostsPath);

    if (! error.empty())
        return error;

    if (! bringLoopbackUp())
        return failure ("bringing the loopback interface up");

    return {};
}
