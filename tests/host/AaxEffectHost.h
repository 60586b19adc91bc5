#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/AaxModuleHost.h"

/** The host's side of effect instances of the built AAX module, beyond registration: the
    module's interfaces entry by entry, the host objects an effect and its GUI attach to, the
    host's chunk records and the algorithm context of one instance. Written from the host's
    side of the contract: nothing here comes from the module's library.
*/
namespace AaxHostSide
{
using ScriptedAax::CallEntry;

/** The plug-in's effect-parameters interface, entry by entry as the host knows it. */
namespace EffectEntry
{
    constexpr int queryInterface = 0, addRef = 1, release = 2;
    constexpr int attachToHost = 3, uninitialize = 4;
    constexpr int countParameters = 6, masterBypassId = 7, stepCount = 9, name = 10, nameOfLength = 11;
    constexpr int defaultNormalized = 12, idAt = 18, valueFromString = 20, stringFromValue = 21, valueText = 22;
    constexpr int normalized = 23, setNormalized = 24, setNormalizedRelative = 25, updateNormalized = 29;
    constexpr int flushPackets = 31, resetFieldData = 32;
    constexpr int chunkCount = 33, chunkIdAt = 34, chunkSize = 35, getChunk = 36, setChunk = 37, compareChunk = 38;
    constexpr int numberOfChanges = 39;
}

/** The plug-in's GUI interface, entry by entry. */
namespace GuiEntry
{
    constexpr int queryInterface = 0, addRef = 1, release = 2;
    constexpr int attachToHost = 3, detachFromHost = 4, assignViewContainer = 6, viewSize = 7, highlight = 12;
}

/** A chunk record of the host's: a fixed header, a 32-byte name and the data area. The host
    keeps the chunk's identifier in the record itself. */
class Chunk
{
public:
    Chunk (uint32_t id, uint32_t dataSize) : bytes (headerSize + dataSize + 1, 0)
    {
        std::memcpy (bytes.data() + 20, &id, sizeof (id));
    }

    /** A record as the host hands one back to the plug-in: identifier, size and data. */
    Chunk (uint32_t id, const std::vector<uint8_t>& data) : Chunk (id, static_cast<uint32_t> (data.size()))
    {
        const auto size = static_cast<int32_t> (data.size());
        std::memcpy (bytes.data(), &size, sizeof (size));
        std::copy (data.begin(), data.end(), bytes.begin() + headerSize);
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

/** The host's side of one effect instance: the host object the effect attaches to (controller
    at 48 kHz stereo, automation delegate, transport), the effect's interface called by entry,
    and the data the host keeps for the instance (the bypass port's word).
*/
class AaxEffectHost
{
public:
    static constexpr float sampleRate = 48000.0f;
    static constexpr int32_t stereo = 0x00010002;

    explicit AaxEffectHost (ScriptedAax::Host& hostToUse, const std::string& name)
        : host (hostToUse), object (host.AddObject (name))
    {
        object.Grant (controllerV1, name + " controller")
            .Answer<3> (0)
            .On<4> ([] (float* rate) { *rate = sampleRate; return 0; })
            .On<5> ([] (int32_t* format) { *format = stereo; return 0; })
            .On<6> ([] (int32_t* format) { *format = stereo; return 0; })
            .Answer<10, int32_t> (0)
            .On<12> ([this] (int32_t port, const void* data, uint32_t size)
                     {
                         // The bypass port carries one 32-bit word.
                         if (size == sizeof (int32_t))
                             std::memcpy (&portWords[port], data, sizeof (int32_t));

                         return 0;
                     });

        object.Grant (automationV1, name + " automation")
            .Answer<3, const char*> (0)
            .Answer<4, const char*> (0)
            .On<5> ([this] (const char* id, double value) { requests.push_back ({ id, value }); return 0; })
            .On<6> ([this] (const char* id, double value) { published.push_back ({ id, value }); return 0; })
            .Answer<7, const char*> (0)
            .Answer<8, const char*> (0);

        object.Grant (transportV1, name + " transport")
            .On<3> ([] (double* bpm) { *bpm = 120.0; return 0; })
            .On<4> ([] (int32_t* numerator, int32_t* denominator) { *numerator = 4; *denominator = 4; return 0; })
            .On<5> ([] (bool* playing) { *playing = false; return 0; })
            .On<7> ([] (bool* looping, int64_t*, int64_t*) { *looping = false; return 0; })
            .On<8> ([] (int64_t* position) { *position = 0; return 0; });
    }

    /** The host object the plug-in's objects attach to. */
    IACFUnknown* Unknown()   { return object.Unknown(); }

    /** References the plug-in holds on the host object. */
    int References() const   { return object.References(); }

    /** Parameter changes the plug-in asked the host for, not yet answered. */
    struct Request
    {
        std::string id;
        double value;
    };

    std::vector<Request> requests;

    /** Values the plug-in published to the host after its updates. */
    std::vector<Request> published;

    std::map<int32_t, int32_t> portWords;

private:
    static constexpr AAX_GUID controllerV1 = AAX::GuidFromText ("9D5E3E3D-52DC-5EFB-2018-DE1DE2E63F4E");
    static constexpr AAX_GUID automationV1 = AAX::GuidFromText ("9D5E3D3D-42DC-5EFA-2217-EEE2E8E53E2E");
    static constexpr AAX_GUID transportV1 = AAX::GuidFromText ("5CEE4EF4-6337-4359-B63B-FE58DC36543A");

    ScriptedAax::Host& host;
    ScriptedAax::Object& object;
};

//==============================================================================
/** The plug-in's effect-parameters object as the host holds it: one reference, every call by
    entry number.
*/
class AaxEffect
{
public:
    static constexpr AAX_GUID effectParametersV1 = AAX::GuidFromText ("964E333D-334C-533F-C2C7-3834C3C23E3E");

    /** Creates the object through the description's creation routine and takes the host's
        reference. */
    explicit AaxEffect (void* creationRoutine)
    {
        using Create = void* (*)();
        auto* const made = creationRoutine != nullptr ? reinterpret_cast<Create> (creationRoutine)() : nullptr;

        if (made != nullptr)
            AaxHostSide::CallEntry<int32_t> (made, AaxHostSide::EffectEntry::queryInterface, &effectParametersV1, &object);
    }

    ~AaxEffect()
    {
        if (object != nullptr)
            AaxHostSide::CallEntry<uint32_t> (object, AaxHostSide::EffectEntry::release);
    }

    bool IsValid() const   { return object != nullptr; }
    void* Pointer() const  { return object; }

    template <typename Result = int32_t, typename... Args>
    Result Call (int entry, Args... args) const   { return AaxHostSide::CallEntry<Result> (object, entry, args...); }

    int32_t Count() const
    {
        int32_t count = -1;
        Call (AaxHostSide::EffectEntry::countParameters, &count);
        return count;
    }

    std::string IdAt (int32_t index) const
    {
        ScriptedAax::HostString id;
        Call (AaxHostSide::EffectEntry::idAt, index, id.Pointer());
        return id.Text();
    }

    std::string Name (const std::string& id) const
    {
        ScriptedAax::HostString name;
        Call (AaxHostSide::EffectEntry::name, id.c_str(), name.Pointer());
        return name.Text();
    }

    double Default (const std::string& id) const
    {
        double value = -1.0;
        Call (AaxHostSide::EffectEntry::defaultNormalized, id.c_str(), &value);
        return value;
    }

    int32_t Steps (const std::string& id) const
    {
        int32_t steps = -1;
        Call (AaxHostSide::EffectEntry::stepCount, id.c_str(), &steps);
        return steps;
    }

    /** The text the plug-in gives a normalised value of the parameter. */
    std::string TextOf (const std::string& id, double value) const
    {
        ScriptedAax::HostString text;
        Call (AaxHostSide::EffectEntry::stringFromValue, id.c_str(), value, text.Pointer(), int32_t { 32 });
        return text.Text();
    }

    double Value (const std::string& id) const
    {
        double value = -1.0;
        Call (AaxHostSide::EffectEntry::normalized, id.c_str(), &value);
        return value;
    }

    /** The whole road of a host-side change: the plug-in is asked to set the value, asks the
        host through its automation delegate, the host answers each request with the value
        update and then has the plug-in send the packets the change made, as before a block. */
    int32_t Automate (AaxEffectHost& effectHost, const std::string& id, double value) const
    {
        const auto result = Call (AaxHostSide::EffectEntry::setNormalized, id.c_str(), value);
        AnswerRequests (effectHost);
        return result;
    }

    /** Answers the value changes the plug-in asked for with the host's updates. */
    void AnswerRequests (AaxEffectHost& effectHost) const
    {
        for (const auto& request : std::exchange (effectHost.requests, {}))
            Call (AaxHostSide::EffectEntry::updateNormalized, request.id.c_str(), request.value, int32_t { 0 });

        Call (AaxHostSide::EffectEntry::flushPackets);
    }

    /** The chunk of the given identifier, measured and written as a host stores it. */
    AaxHostSide::Chunk ReadChunk (uint32_t id) const
    {
        uint32_t size = 0;
        Call (AaxHostSide::EffectEntry::chunkSize, id, &size);
        AaxHostSide::Chunk chunk (id, size);
        Call (AaxHostSide::EffectEntry::getChunk, id, chunk.Record());
        return chunk;
    }

private:
    void* object = nullptr;
};

//==============================================================================
/** The algorithm context of one instance, laid out by the host from the fields the component
    declared: audio in and out, the block length, the bypass port's word, the MIDI input node
    and the private blocks the plug-in fills when the host resets them.
*/
class AaxContext
{
public:
    AaxContext (const ScriptedAax::DescribedComponent& d, AaxEffectHost& effectHost, int blockSizeToUse)
        : component (d), blockSize (blockSizeToUse)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            inputs[ch].resize (static_cast<size_t> (blockSize));
            outputs[ch].resize (static_cast<size_t> (blockSize));
            inputPointers[ch] = inputs[ch].data();
            outputPointers[ch] = outputs[ch].data();
        }

        bufferSize = blockSize;
        slots.assign (static_cast<size_t> (d.fields.rbegin()->first + 1), nullptr);

        for (const auto& [field, described] : d.fields)
        {
            using Kind = ScriptedAax::FieldKind;
            auto& slot = slots[static_cast<size_t> (field)];

            switch (described.kind)
            {
                case Kind::audioIn:       slot = inputPointers; break;
                case Kind::audioOut:      slot = outputPointers; break;
                case Kind::bufferLength:  slot = &bufferSize; break;
                case Kind::dataPort:      slot = &effectHost.portWords[field]; break;
                case Kind::midiNode:      slot = midi.Pointer(); break;
                case Kind::privateData:
                case Kind::meters:
                {
                    auto& block = privateBlocks[field];
                    block.assign ((described.size + 7) / 8, 0);
                    slot = block.data();
                    break;
                }
                case Kind::sideChain:     break;
            }
        }
    }

    /** Has the plug-in fill every private block, as a host does before the first block. */
    void Reset (const AaxEffect& effect)
    {
        for (auto& [field, block] : privateBlocks)
            effect.Call (AaxHostSide::EffectEntry::resetFieldData, field, static_cast<void*> (block.data()),
                         component.fields.at (field).size);
    }

    /** Points the context's audio at buffers of the host's own, of the given length (which a
        host could get wrong). */
    void UseBuffers (float* const inputsToUse[2], float* const outputsToUse[2], int32_t length)
    {
        std::copy (inputsToUse, inputsToUse + 2, inputPointers);
        std::copy (outputsToUse, outputsToUse + 2, outputPointers);
        bufferSize = length;
    }

    /** Processes one block; the input must be in place. */
    void Process()
    {
        using ProcessProc = void (*) (void* const instancesBegin[], const void* instancesEnd);
        void* const instances[] = { slots.data() };
        reinterpret_cast<ProcessProc> (const_cast<void*> (component.processProc)) (instances, instances + 1);
    }

    std::vector<float> inputs[2], outputs[2];
    ScriptedAax::MidiNode midi;

private:
    const ScriptedAax::DescribedComponent& component;
    int blockSize;
    int32_t bufferSize = 0;
    float* inputPointers[2] {};
    float* outputPointers[2] {};
    std::map<int32_t, std::vector<uint64_t>> privateBlocks;
    std::vector<void*> slots;
};
