#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

/** What an AAX host brings of its own to drive a module beyond registration: calls into the
    plug-in's objects by entry number, the text and MIDI objects it hands the plug-in, its chunk
    records and the algorithm context of one instance. Written from the host's side of the
    contract, on the 64-bit Itanium C++ ABI: nothing here comes from the module's library.
*/
namespace AaxHostSide
{
/** Calls entry `entry` of a plug-in interface: the object's first word points to its entry
    table, and each entry takes the object first.
*/
template <typename Result, typename... Args>
Result Call (void* object, int entry, Args... args)
{
    using Entry = Result (*) (void*, Args...);
    auto* const table = *static_cast<Entry* const*> (object);
    return table[entry] (object, args...);
}

/** The plug-in's effect-parameters interface, entry by entry as the host knows it. */
namespace EffectEntry
{
    constexpr int queryInterface = 0, addRef = 1, release = 2;
    constexpr int attachToHost = 3, uninitialize = 4;
    constexpr int countParameters = 6, masterBypassId = 7, stepCount = 9, name = 10;
    constexpr int defaultNormalized = 12, idAt = 18, stringFromValue = 21, valueText = 22;
    constexpr int normalized = 23, setNormalized = 24, updateNormalized = 29;
    constexpr int flushPackets = 31, resetFieldData = 32;
    constexpr int chunkCount = 33, chunkIdAt = 34, chunkSize = 35, getChunk = 36, setChunk = 37, compareChunk = 38;
}

/** The plug-in's GUI interface, entry by entry. */
namespace GuiEntry
{
    constexpr int queryInterface = 0, addRef = 1, release = 2;
    constexpr int attachToHost = 3, detachFromHost = 4, assignViewContainer = 6, viewSize = 7;
}

//==============================================================================
/** A text object of the host's, as plug-ins fill them with names, value texts and
    identifiers: destructor, size, size limit, text, assign, and the two assignments.
*/
class String
{
public:
    String() = default;
    explicit String (std::string initial) : text (std::move (initial)) {}
    virtual ~String() = default;

    virtual uint32_t Size() const              { return static_cast<uint32_t> (text.size()); }
    virtual uint32_t SizeLimit() const         { return 0xffff; }
    virtual const char* Get() const            { return text.c_str(); }
    virtual void Set (const char* t)           { text = t != nullptr ? t : ""; }
    virtual String& operator= (const char* t)  { Set (t); return *this; }
    virtual String& operator= (const String& other)
    {
        Set (other.Get());
        return *this;
    }

    std::string text;
};

//==============================================================================
/** One MIDI message as the host delivers it in a block. */
struct MidiPacket
{
    uint32_t timestamp = 0;
    uint32_t length = 0;
    uint8_t data[4] = {};
    bool isImmediate = false;
};

struct MidiStream
{
    uint32_t size = 0;
    MidiPacket* packets = nullptr;
};

/** An input MIDI node of an algorithm context: hands out the block's messages. */
class MidiNode
{
public:
    virtual ~MidiNode() = default;
    virtual MidiStream* GetNodeBuffer()                   { stream = { static_cast<uint32_t> (packets.size()), packets.data() }; return &stream; }
    virtual int32_t PostMIDIPacket (MidiPacket*)          { return 0; }

    std::vector<MidiPacket> packets;

private:
    MidiStream stream;
};

//==============================================================================
/** A chunk record of the host's: a fixed header, a 32-byte name and the data area. The host
    keeps the chunk's identifier in the record itself. */
class Chunk
{
public:
    Chunk (uint32_t id, uint32_t dataSize) : bytes (headerSize + dataSize + 1, 0)
    {
        std::memcpy (bytes.data() + 20, &id, sizeof (id));
    }

    void* Record()                        { return bytes.data(); }
    int32_t Size() const                  { return Field (0); }
    int32_t Version() const               { return Field (4); }
    uint32_t Id() const                   { return static_cast<uint32_t> (Field (20)); }
    std::string Name() const              { return std::string (reinterpret_cast<const char*> (bytes.data() + 24)); }
    const uint8_t* Data() const           { return bytes.data() + headerSize; }

    static constexpr size_t headerSize = 56;

private:
    int32_t Field (size_t offset) const
    {
        int32_t value;
        std::memcpy (&value, bytes.data() + offset, sizeof (value));
        return value;
    }

    std::vector<uint8_t> bytes;
};

/** Four characters as a chunk or notification identifier. */
constexpr uint32_t FourCharacters (const char (&text)[5])
{
    return (static_cast<uint32_t> (static_cast<uint8_t> (text[0])) << 24)
         | (static_cast<uint32_t> (static_cast<uint8_t> (text[1])) << 16)
         | (static_cast<uint32_t> (static_cast<uint8_t> (text[2])) << 8)
         | static_cast<uint32_t> (static_cast<uint8_t> (text[3]));
}
} // namespace AaxHostSide
