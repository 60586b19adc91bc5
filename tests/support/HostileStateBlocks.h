#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/** State blocks as a damaged or hostile session file would hand them to the plug-in, each
    setting Level to 0.9 if read: texts that declare entities for JUCE's XML reader to expand,
    and texts of megabytes whose reading took the reader minutes. Before the plug-in refused
    them they crashed or hung the host.
*/
namespace HostileStateBlocks
{
struct Row
{
    const char* name;
    std::string text;
};

/** `count` copies of `unit`. */
inline std::string repeated (const std::string& unit, int count)
{
    std::string text;
    text.reserve (unit.size() * static_cast<size_t> (count));

    for (int i = 0; i < count; ++i)
        text += unit;

    return text;
}

/** `count` empty attributes of names no two alike, "a0", "a1" and on, each followed by a space. */
inline std::string distinctAttributes (int count)
{
    std::string text;

    for (int i = 0; i < count; ++i)
        text += "a" + std::to_string (i) + "=\"\" ";

    return text;
}

inline const Row rows[] {
    { "entity that refers to itself through a digit-led name (stack overflow)",
      "<!DOCTYPE a [<!ENTITY 1 \"&_1;\">]><MYPLUGINSETTINGS vmLevel=\"&1;\"/>" },
    { "entity named by the element that refers to itself",
      "<?xml version=\"1.0\"?><!DOCTYPE MYPLUGINSETTINGS [<!ENTITY e \";&e;\">]><MYPLUGINSETTINGS vmLevel=\"&e;\"/>" },
    { "entity value holding ;& (endless loop)",
      "<!DOCTYPE a [<!ENTITY e \"x;;&\">]><MYPLUGINSETTINGS vmLevel=\"&e;\"/>" },
    { "nested entities",
      "<!DOCTYPE a [<!ENTITY a \"0.90000000000000000000000000000000\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
      "<MYPLUGINSETTINGS vmLevel=\"&d;&d;&d;&d;&d;&d;&d;&d;\"/>" },
    { "2,000,000 references in an attribute the plug-in ignores (10 MB)",
      "<MYPLUGINSETTINGS note=\"" + repeated ("&amp;", 2000000) + "\" vmLevel=\"0.9\"/>" },
    { "2,000,000 attributes the plug-in ignores (23 MB)",
      "<MYPLUGINSETTINGS " + distinctAttributes (2000000) + "vmLevel=\"0.9\"/>" },
};

/** The whole block a host hands back: "VC2!", the text's length, the text and a zero byte. */
inline std::vector<uint8_t> blockFor (const std::string& text)
{
    const auto length = static_cast<uint32_t> (text.size());
    std::vector<uint8_t> block { 'V', 'C', '2', '!' };

    for (int shift = 0; shift < 32; shift += 8)
        block.push_back (static_cast<uint8_t> (length >> shift));

    block.insert (block.end(), text.begin(), text.end());
    block.push_back (0);
    return block;
}

/** Runs a call that could hang and returns the time it took. A call still running after
    `bound` ends the whole process with a failure, so that a hang fails the run rather than
    holding it up for ever (a crash fails it anyway).
*/
template <typename Call>
std::chrono::microseconds timedOrExit (const std::string& what, std::chrono::seconds bound, Call&& call)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    std::thread watchdog ([&]
    {
        std::unique_lock<std::mutex> lock (mutex);

        if (! finished.wait_for (lock, bound, [&done] { return done; }))
        {
            std::fprintf (stderr, "FAILED: %s did not return within %d s\n", what.c_str(), static_cast<int> (bound.count()));
            std::fflush (stderr);
            std::_Exit (EXIT_FAILURE);
        }
    });

    const auto start = std::chrono::steady_clock::now();
    call();
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::steady_clock::now() - start);

    {
        const std::lock_guard<std::mutex> lock (mutex);
        done = true;
    }

    finished.notify_one();
    watchdog.join();
    return elapsed;
}
} // namespace HostileStateBlocks
