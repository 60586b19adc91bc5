#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <AAX_CString.h>
#include <AAX_IMIDINode.h>

#include "ScriptedEffect.h"

// The string and the MIDI node as a Windows host built with Microsoft's compiler sees them.
// The host's objects are laid out by hand the way that compiler lays them out: the object
// opens with a pointer to its table, the table's first entry is the scalar deleting
// destructor (flags: bit 0 frees the object too), the operations follow in the interface's
// order, and every entry is called with the object first, as x64 member calls are. The same
// table read from one of our objects is how such a host calls into the module.

namespace
{
using Texts = std::vector<std::string>;

/** A string's table as the host has it. */
struct StringTable
{
    void* (*scalarDeletingDestructor) (void* self, unsigned int flags);
    uint32_t (*size) (const void* self);
    uint32_t (*sizeLimit) (const void* self);
    const char* (*get) (const void* self);
    void (*set) (void* self, const char* text);
    void* (*assignText) (void* self, const char* text);
    void* (*assignString) (void* self, const void* other);
};

const StringTable& TableOf (const void* object)   { return **static_cast<const StringTable* const*> (object); }

/** A host string's table. Microsoft's compiler puts overloaded virtual functions together and
    in reverse order of declaration, so the two assignments sit the other way round from ours.
*/
struct HostStringTable
{
    void* (*scalarDeletingDestructor) (void* self, unsigned int flags);
    uint32_t (*size) (const void* self);
    uint32_t (*sizeLimit) (const void* self);
    const char* (*get) (const void* self);
    void (*set) (void* self, const char* text);
    void* (*assignString) (void* self, const void* other);
    void* (*assignText) (void* self, const char* text);
};

/** A host's string: its table first, then what the host keeps, each entry it answers logged.
    The module never calls its assignment entries, whose place depends on the compiler: each
    fails the test and leaves the text alone.
*/
struct HostString
{
    explicit HostString (std::string initialText) : text (std::move (initialText)) {}

    AAX_IString& AsInterface()   { return *reinterpret_cast<AAX_IString*> (this); }

    static HostString& Self (const void* self)   { return *static_cast<HostString*> (const_cast<void*> (self)); }

    static void* Destroy (void* self, unsigned int)
    {
        Self (self).calls.push_back ("destructor");
        return self;
    }

    static uint32_t Size (const void* self)
    {
        Log (self, "size");
        return static_cast<uint32_t> (Self (self).text.size());
    }

    static uint32_t SizeLimit (const void* self)
    {
        Log (self, "size limit");
        return 255u;
    }

    static const char* Get (const void* self)
    {
        Log (self, "get");
        return Self (self).text.c_str();
    }

    static void Set (void* self, const char* text)
    {
        Log (self, "set");
        Self (self).text = text;
    }

    static void* AssignString (void* self, const void*)
    {
        Log (self, "assign string");
        ADD_FAILURE() << "the module called the assignment entry from a string of a host's string";
        return self;
    }

    static void* AssignText (void* self, const char*)
    {
        Log (self, "assign text");
        ADD_FAILURE() << "the module called the assignment entry from text of a host's string";
        return self;
    }

    static void Log (const void* self, const char* entry)   { Self (self).calls.push_back (entry); }

    static constexpr HostStringTable table { Destroy, Size, SizeLimit, Get, Set, AssignString, AssignText };

    const HostStringTable* const tablePointer = &table;
    std::string text;
    Texts calls;
};

/** Our string with its destruction and its freeing counted. */
struct CountedString  : AAX_CString
{
    explicit CountedString (const char* text) : AAX_CString (text) {}
    ~CountedString() override   { ++destroyed; }

    using AAX_CString::operator=;

    static void operator delete (void* memory) noexcept
    {
        ++freed;
        ::operator delete (memory);
    }

    static inline int destroyed = 0, freed = 0;
};

struct Counts { int destroyed, freed; };

Counts TakeCounts()
{
    const Counts counts { CountedString::destroyed, CountedString::freed };
    CountedString::destroyed = CountedString::freed = 0;
    return counts;
}

//==============================================================================
TEST (AAX_BoundaryLayout, TheEffectWritesAndReadsHostStringsThroughTheirEntries)
{
    ScriptedEffect::Instance instance;
    instance.effect->init = [] (ScriptedEffect::Effect& e)
    {
        e.Add ("Level", ScriptedEffect::Parameter::Kind::Float, 0.5f);
        e.Add (cDefaultMasterBypassID, ScriptedEffect::Parameter::Kind::Bool);
        return AAX_SUCCESS;
    };
    ASSERT_EQ (instance.Attach(), AAX_SUCCESS);
    auto& effect = *instance.effect;

    // Every operation that writes into a host's string, each through the text-setting entry.
    struct Row { const char* operation; std::function<AAX_Result (AAX_IString*)> call; const char* text; };

    const Row rows[] {
        { "FetchMasterBypassId", [&] (AAX_IString* s) { return effect.FetchMasterBypassId (s); }, cDefaultMasterBypassID },
        { "GetParameterName", [&] (AAX_IString* s) { return effect.GetParameterName ("Level", s); }, "Level" },
        { "GetParameterNameOfLength", [&] (AAX_IString* s) { return effect.GetParameterNameOfLength ("Level", s, 3); }, "Lev" },
        { "FetchParameterIdAt", [&] (AAX_IString* s) { return effect.FetchParameterIdAt (0, s); }, "Level" },
        { "GetParameterStringFromValue", [&] (AAX_IString* s) { return effect.GetParameterStringFromValue ("Level", 0.25, s, 8); }, "0.250" },
        { "FetchValueText", [&] (AAX_IString* s) { return effect.FetchValueText ("Level", s, 8); }, "0.500" },
    };

    for (const auto& row : rows)
    {
        HostString written ("");
        EXPECT_EQ (row.call (&written.AsInterface()), AAX_SUCCESS) << row.operation;
        EXPECT_EQ (written.text, row.text) << row.operation;
        EXPECT_EQ (written.calls, (Texts { "set" })) << row.operation;
    }

    HostString read ("");
    EXPECT_TRUE (effect.Get ("Level").AAX_CParameter<float>::ReadAsText (&read.AsInterface()));
    EXPECT_EQ (read.text, "0.500");
    EXPECT_EQ (read.calls, (Texts { "set" }));

    HostString typed ("0.250");
    double normalized = 0.0;
    EXPECT_EQ (effect.GetParameterValueFromString ("Level", &normalized, typed.AsInterface()), AAX_SUCCESS);
    EXPECT_DOUBLE_EQ (normalized, 0.25);
    EXPECT_EQ (typed.calls, (Texts { "get" }));

    const AAX_CString copy (typed.AsInterface());
    EXPECT_STREQ (copy.Get(), "0.250");
}

TEST (AAX_BoundaryLayout, AHostCallsTheLibraryStringByItsEntries)
{
    TakeCounts();
    auto* const ours = new CountedString ("abc");
    AAX_IString* const asInterface = ours;
    const auto& table = TableOf (asInterface);

    EXPECT_EQ (table.size (asInterface), 3u);
    EXPECT_EQ (table.sizeLimit (asInterface), 4294967294u);
    EXPECT_STREQ (table.get (asInterface), "abc");

    table.set (asInterface, "xy");
    EXPECT_STREQ (ours->Get(), "xy");

    EXPECT_EQ (table.assignText (asInterface, "text"), asInterface);
    EXPECT_STREQ (ours->Get(), "text");

    HostString host ("from the host");
    EXPECT_EQ (table.assignString (asInterface, &host), asInterface);
    EXPECT_STREQ (ours->Get(), "from the host");
    EXPECT_EQ (host.calls, (Texts { "get" }));

    EXPECT_EQ (TakeCounts().destroyed, 0);
    table.scalarDeletingDestructor (asInterface, 1);
    const auto deleted = TakeCounts();
    EXPECT_EQ (deleted.destroyed, 1);
    EXPECT_EQ (deleted.freed, 1);
}

TEST (AAX_BoundaryLayout, TheDestructorEntryFreesOnlyWhenAsked)
{
    TakeCounts();
    alignas (CountedString) unsigned char storage[sizeof (CountedString)];
    AAX_IString* const placed = new (storage) CountedString ("in place");

    TableOf (placed).scalarDeletingDestructor (placed, 0);
    const auto destroyed = TakeCounts();
    EXPECT_EQ (destroyed.destroyed, 1);
    EXPECT_EQ (destroyed.freed, 0);

    // Our own code still deletes through the interface.
    std::unique_ptr<AAX_IString> owned (new CountedString ("owned"));
    owned.reset();
    const auto deleted = TakeCounts();
    EXPECT_EQ (deleted.destroyed, 1);
    EXPECT_EQ (deleted.freed, 1);
}

//==============================================================================
/** A host's MIDI node: a table of the scalar deleting destructor and the two operations. */
struct HostMidiNode
{
    struct Table
    {
        void* (*scalarDeletingDestructor) (void* self, unsigned int flags);
        AAX_CMidiStream* (*getNodeBuffer) (void* self);
        AAX_Result (*postMIDIPacket) (void* self, AAX_CMidiPacket* packet);
    };

    static HostMidiNode& Self (void* self)   { return *static_cast<HostMidiNode*> (self); }

    static void* Destroy (void* self, unsigned int)
    {
        Self (self).calls.push_back ("destructor");
        return self;
    }

    static AAX_CMidiStream* GetNodeBuffer (void* self)
    {
        Self (self).calls.push_back ("node buffer");
        return &Self (self).stream;
    }

    static AAX_Result PostMIDIPacket (void* self, AAX_CMidiPacket* packet)
    {
        Self (self).calls.push_back ("post");
        Self (self).posted.push_back (*packet);
        return AAX_SUCCESS;
    }

    static constexpr Table table { Destroy, GetNodeBuffer, PostMIDIPacket };

    const Table* const tablePointer = &table;
    AAX_CMidiStream stream;
    std::vector<AAX_CMidiPacket> posted;
    Texts calls;
};

// The algorithm takes the node from its context and calls it as JUCE's wrapper does.
TEST (AAX_BoundaryLayout, TheAlgorithmCallsAHostMidiNodeByItsEntries)
{
    HostMidiNode host;
    AAX_CMidiPacket noteOn { 5, 3, { 0x90, 60, 100, 0 }, false };
    host.stream = { 1, &noteOn };
    auto* const node = reinterpret_cast<AAX_IMIDINode*> (&host);

    const auto* const stream = node->GetNodeBuffer();
    ASSERT_EQ (stream, &host.stream);
    EXPECT_EQ (stream->mBuffer[0].mData[1], 60);

    AAX_CMidiPacket out { 7, 3, { 0x80, 60, 0, 0 }, false };
    EXPECT_EQ (node->PostMIDIPacket (&out), AAX_SUCCESS);
    ASSERT_EQ (host.posted.size(), 1u);
    EXPECT_EQ (host.posted[0].mTimestamp, 7u);
    EXPECT_EQ (std::memcmp (host.posted[0].mData, out.mData, sizeof (out.mData)), 0);

    EXPECT_EQ (host.calls, (Texts { "node buffer", "post" }));
}
} // namespace
