#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

/** One channel of a host's audio: its samples between two guard zones of a value the plug-in
    never writes there, so that a read or write outside the channel shows after the call. */
template <typename Sample>
class GuardedChannel
{
public:
    static constexpr Sample guardValue = (Sample) 0.8125;
    static constexpr size_t guardLength = 1024;

    explicit GuardedChannel (size_t lengthToUse)
        : storage (guardLength + lengthToUse + guardLength, guardValue), length (lengthToUse) {}

    Sample* data()   { return storage.data() + guardLength; }

    /** True when both guard zones hold what they held before the call, bit for bit. */
    bool guardsIntact() const
    {
        return isGuard (storage.begin(), storage.begin() + (std::ptrdiff_t) guardLength)
            && isGuard (storage.end() - (std::ptrdiff_t) guardLength, storage.end());
    }

    /** True when the channel's own samples still hold the guard value, as a call that must
        change nothing leaves them. */
    bool untouched() const
    {
        return isGuard (storage.begin() + (std::ptrdiff_t) guardLength, storage.end() - (std::ptrdiff_t) guardLength);
    }

private:
    template <typename Iterator>
    static bool isGuard (Iterator first, Iterator last)
    {
        return std::all_of (first, last, [] (Sample x) { return std::memcmp (&x, &guardValue, sizeof x) == 0; });
    }

    std::vector<Sample> storage;

public:
    const size_t length;
};

/** After a call over the host's channels: no guard zone touched, and, for a call of no
    samples, the outputs left as they were. */
template <typename Sample>
void expectCallStayedInChannels (const std::vector<GuardedChannel<Sample>>& inputs,
                                 const std::vector<GuardedChannel<Sample>>& outputs, bool hadSamples)
{
    for (const auto* channels : { &inputs, &outputs })
        for (const auto& channel : *channels)
            EXPECT_TRUE (channel.guardsIntact()) << "the plug-in wrote outside the host's buffers";

    for (const auto& channel : outputs)
        EXPECT_TRUE (hadSamples || channel.untouched()) << "a call of no samples wrote into the host's buffers";
}
