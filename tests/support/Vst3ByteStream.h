#pragma once

#include "pluginterfaces/base/ibstream.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

/** A host's stream over bytes in memory. Hosts differ in whether their streams answer for
    their size, and the component reads both kinds. A stream may also deliver fewer bytes per
    read than asked for, answer a size larger than it holds, or (broken) report more bytes
    read than were asked for. */
class ByteStream final : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    using Bytes = std::vector<uint8_t>;

    explicit ByteStream (Bytes initial = {}, bool answersSize = true)
        : bytes (std::move (initial)), sizeable (answersSize) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::IBStream::iid) || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
            *object = static_cast<Steinberg::IBStream*> (this);
        else if (sizeable && Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::ISizeableStream::iid))
            *object = static_cast<Steinberg::ISizeableStream*> (this);
        else
            return (*object = nullptr, Steinberg::kNoInterface);

        addRef();
        return Steinberg::kResultOk;
    }

    // The stream lives on the test's stack; the count only has to balance.
    Steinberg::uint32 PLUGIN_API addRef() override  { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto n = std::min ({ (size_t) std::max (numBytes, 0), bytes.size() - position, bytesPerRead });
        std::copy_n (bytes.begin() + (std::ptrdiff_t) position, n, static_cast<uint8_t*> (buffer));
        position += n;

        if (numBytesRead != nullptr)
            *numBytesRead = (Steinberg::int32) n + (n > 0 ? overstatedRead : 0);

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
    {
        const auto* data = static_cast<const uint8_t*> (buffer);
        bytes.resize (std::max (bytes.size(), position + (size_t) numBytes));
        std::copy (data, data + numBytes, bytes.begin() + (std::ptrdiff_t) position);
        position += (size_t) numBytes;

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? (Steinberg::int64) position : (Steinberg::int64) bytes.size();

        if (base + pos < 0 || base + pos > (Steinberg::int64) bytes.size())
            return Steinberg::kResultFalse;

        position = (size_t) (base + pos);

        if (result != nullptr)
            *result = (Steinberg::int64) position;

        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        *pos = (Steinberg::int64) position;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override { size = (Steinberg::int64) (bytes.size() + overstatedSize); return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override       { return Steinberg::kNotImplemented; }

    Bytes bytes;
    size_t bytesPerRead = std::numeric_limits<size_t>::max();
    size_t overstatedSize = 0;              // what the answered size adds to the bytes held
    Steinberg::int32 overstatedRead = 0;    // what a read that delivers adds to its count

private:
    const bool sizeable;
    size_t position = 0;
    Steinberg::uint32 references = 1;
};
