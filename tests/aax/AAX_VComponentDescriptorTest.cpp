/*
 * Tests how the component descriptor copies a caller's property map into a host map and registers
 * process procedures from properties. CallersMap plays the caller's map, keeping values and
 * pointers in plain maps. ComponentHost scripts a host whose map object records writes in stored
 * and whose version-1 component records the map each procedure receives, handing out ids that
 * count up from 0x11. The tests trace the copied range, the order and ids of the two procedures,
 * buffer capacity, missing pointers, host errors and which map each procedure gets.
 */
#include <map>
#include <memory>

#include <AAX_Errors.h>
#include <AAX_IPropertyMap.h>
#include <AAX_VComponentDescriptor.h>

#include "ProxyContract.h"
#include "support/ScriptedAaxIds.h"
#include "RecordingHostServices.h"

namespace
{
namespace Ids = ScriptedAax::Ids;

/** A property map held by the caller, as the describer fills one. */
class CallersMap  : public AAX_IPropertyMap
{
public:
    explicit CallersMap (IACFUnknown* hostInterface) : host (hostInterface) {}

    AAX_CBoolean GetProperty (AAX_EProperty p, AAX_CPropertyValue* out) const override
    {
        const auto found = values.find (p);
        // The comma expression writes the output only when the property is found, so a miss leaves
        // *out untouched and answers false.
        return found != values.end() && (*out = found->second, true);
    }

    AAX_CBoolean ReadPointer (AAX_EProperty p, const void** out) const override
    {
        const auto found = pointers.find (p);
        return found != pointers.end() && (*out = found->second, true);
    }

    // Each write succeeds and overwrites any earlier value for the same property.
    AAX_Result AddProperty (AAX_EProperty p, AAX_CPropertyValue v) override     { values[p] = v; return 0; }
    AAX_Result WritePointerConst (AAX_EProperty p, const void* v) override      { return WritePointer (p, v); }
    AAX_Result WritePointer (AAX_EProperty p, const void* v) override           { pointers[p] = v; return 0; }
    AAX_Result RemoveValue (AAX_EProperty p) override                           { values.erase (p); return 0; }
    AAX_Result HostOpA() override                                               { return 0; }
    AAX_CBoolean HostOpB() const override                                       { return false; }
    // Answers the object passed at construction, which the tests compare with the map a procedure
    // receives.
    IACFUnknown* HostInterface() const override                                 { return host; }

    std::map<int32_t, int32_t> values;
    std::map<int32_t, const void*> pointers;

private:
    IACFUnknown* host;
};

/** A component descriptor's host: version 1 only (so procedures are added one by one), and
    a property map object that stores what it is given.
*/
struct ComponentHost
{
    ScriptedAax::Host host;
    ScriptedAax::Object& root = host.AddObject ("root");
    ScriptedAax::Object& component = host.AddObject ("component");
    ScriptedAax::Object& hostMap = host.AddObject ("map");
    ScriptedAax::Object& given = host.AddObject ("given");
    ScriptedAax::Interface& componentV1Entries = component.Grant (Ids::componentV1, "component v1");
    ScriptedAax::Interface& mapEntries = hostMap.Grant (Ids::mapV1, "map v1");
    // The host map's contents: entry 4 writes here, entry 5 erases, and entry 3 reads back.
    std::map<int32_t, int32_t> stored;
    // When false, entry 3 reports every property missing, so a test can make the copy appear to
    // have lost a value.
    bool storedValuesReadBack = true;
    // What entry 5 answers, so a test can make a removal fail.
    int32_t removeResult = 0;
    // The map pointer that each native (entry 16) and named (entry 17) registration received, in
    // call order.
    std::vector<const void*> nativeMaps, namedMaps;
    // Each registration hands out this id and increments it, so the first procedure gets 0x11 and
    // the second 0x12.
    AAX_CTypeID nextProcedureId = 0x11;

    ComponentHost()
    {
        root.GrantFactory (Ids::factory);
        root.Offer (Ids::componentClass, component);
        root.Offer (Ids::mapClass, hostMap);

        mapEntries.On<3> ([this] (int32_t p, int32_t* v)
                          {
                              const auto found = stored.find (p);
                              // storedValuesReadBack is checked first, so with read-back off *v is
                              // never written.
                              return storedValuesReadBack && found != stored.end() && (*v = found->second, true);
                          })
            .On<4> ([this] (int32_t p, int32_t v) { stored[p] = v; return 0; })
            .On<5> ([this] (int32_t p) { stored.erase (p); return removeResult; });

        componentV1Entries
            .On<16> ([this] (void*, IACFUnknown* m, void*, void*, uint32_t* id) { nativeMaps.push_back (m); *id = nextProcedureId++; return 0; })
            .On<17> ([this] (const char*, const char*, IACFUnknown* m, void*, void*, uint32_t* id) { namedMaps.push_back (m); *id = nextProcedureId++; return 0; });
    }
};

void nativeProcess (void* const[], const void* const) {}
const char* const libraryName = "Vellomaric.dll";
const char* const procedureName = "ProcessTI";

/** A map naming both kinds of procedure with all their pointers. */
void nameBothProcedures (CallersMap& map)
{
    // Pointer 36 is the native procedure, which the copy test reads back through
    // AAX_eProperty_NativeProcessProc. Pointers 39 and 40 carry the library and procedure names
    // that appear in the named registration's log.
    map.values[13] = 1;
    map.values[15] = 1;
    map.pointers[36] = reinterpret_cast<const void*> (&nativeProcess);
    map.pointers[39] = libraryName;
    map.pointers[40] = procedureName;
}

//==============================================================================
TEST (AAX_VComponentDescriptor, CopiesTheValuesFrom10To401)
{
    ComponentHost h;
    AAX_VComponentDescriptor component (h.root.Unknown());
    CallersMap source (nullptr);

    // 9 and 402 lie just outside the copied range, and 10 and 401 sit at its ends. Each value is
    // twice its id, so a value copied under the wrong id would show.
    for (const auto id : { 9, 10, 401, 402 })
        source.values[id] = id * 2;

    int pointee = 0;
    source.pointers[36] = &pointee;

    auto* const copy = component.CopyPropertyMap (source);
    ASSERT_NE (copy, nullptr);

    EXPECT_EQ (h.stored, (std::map<int32_t, int32_t> { { 10, 20 }, { 401, 802 } }));

    // The host map has no pointer version; the copy keeps the procedure pointer itself.
    const void* read = nullptr;
    EXPECT_TRUE (copy->ReadPointer (AAX_eProperty_NativeProcessProc, &read));
    EXPECT_EQ (read, &pointee);
}

TEST (AAX_VComponentDescriptor, AddsBothProceduresNativeFirstAndWritesTheirIdentifiersWhenThereIsRoom)
{
    struct Row
    {
        int32_t capacity;
        AAX_Result result;
        std::vector<AAX_CTypeID> written;
    };

    // Two procedures need three slots: with capacity 3, the ids 0x11 and 0x12 are followed by 0.
    // Capacity 2 or a negative capacity answers -20046 (AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW) and
    // writes nothing.
    const Row rows[] {
        { 2, -20046, { 99, 99, 99 } },
        { 3, 0, { 0x11, 0x12, 0 } },
        { -1, -20046, { 99, 99, 99 } },
    };

    for (const auto& row : rows)
    {
        ComponentHost h;
        AAX_VComponentDescriptor component (h.root.Unknown());
        CallersMap map (h.given.Unknown());
        nameBothProcedures (map);
        // Clearing the log drops the calls made while setting up, so only the registrations are
        // compared.
        h.host.log.Clear();

        // Filled with 99 so untouched slots can be told apart from written ones.
        std::vector<AAX_CTypeID> ids (3, 99);
        EXPECT_EQ (component.AddProceduresFromProperties (&map, ids.data(), row.capacity), row.result) << row.capacity;
        EXPECT_EQ (ids, row.written) << row.capacity;

        // Both procedures are added either way.
        EXPECT_EQ (h.host.log.Texts(), (std::vector<std::string> {
                                           "component v1 #16(ptr, ptr, null, null, ptr)",
                                           "component v1 #17(Vellomaric.dll, ProcessTI, ptr, null, null, ptr)" })) << row.capacity;
    }
}

TEST (AAX_VComponentDescriptor, TracesMissingProcedurePointersAndStillRegisters)
{
    ComponentHost h;
    AAX_VComponentDescriptor component (h.root.Unknown());
    CallersMap map (h.given.Unknown());
    // Flags 14 and 15 are set with no pointers at all. One trace is sent for each of the three
    // missing pointers, yet both procedures are still registered.
    map.values[14] = 1;
    map.values[15] = 1;

    RecordingHostServices services;
    AAX_CTypeID ids[3] {};
    EXPECT_EQ (component.AddProceduresFromProperties (&map, ids, 3), 0);

    const std::string prefix = "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for ";
    ASSERT_EQ (services.traces.size(), 3u);
    EXPECT_EQ (services.traces[0].text, prefix + "AAX_eProperty_NativeProcessProc");
    EXPECT_EQ (services.traces[1].text, prefix + "AAX_eProperty_TIDLLFileName");
    EXPECT_EQ (services.traces[2].text, prefix + "AAX_eProperty_TIProcessProc");

    for (const auto& trace : services.traces)
        EXPECT_EQ (trace.priority, 0x8000000);

    EXPECT_EQ (ids[0], 0x11u);
    EXPECT_EQ (ids[1], 0x12u);
}

TEST (AAX_VComponentDescriptor, AHostErrorStopsTheRegistrationAtOnce)
{
    ComponentHost h;
    // The first registration fails with -20015 (AAX_ERROR_NULL_COMPONENT). That result comes back
    // unchanged, no id is written, and the named procedure is never attempted, so only one call is
    // logged.
    h.componentV1Entries.Answer<16, void*, IACFUnknown*, void*, void*, uint32_t*> (-20015);
    AAX_VComponentDescriptor component (h.root.Unknown());
    CallersMap map (h.given.Unknown());
    nameBothProcedures (map);
    h.host.log.Clear();

    AAX_CTypeID ids[3] { 99, 99, 99 };
    EXPECT_EQ (component.AddProceduresFromProperties (&map, ids, 3), -20015);
    EXPECT_EQ (ids[0], 99u);
    EXPECT_EQ (h.host.log.Texts().size(), 1u);
}

TEST (AAX_VComponentDescriptor, TheNativeProcedureGetsACopyWithoutTheBufferLengthWhileTheNamedOneGetsTheCallersMap)
{
    struct Row
    {
        const char* name;
        bool copyReadsBack;
        int32_t removeResult;
        bool copyPassed;
        std::vector<std::string> assertions;
    };

    // Expected assertion texts are compared as whole strings, source path and condition included.
    const std::string path = "Libs\\AAXLibrary\\source\\AAX_VComponentDescriptor";
    const Row rows[] {
        { "copy as expected", true, 0, true, {} },
        { "copy lost the length", false, 0, false, { path + ":89:0 != gotPropertySuccess:1" } },
        { "removal failed", true, -1, true, { path + ":93:AAX_SUCCESS == removeNativeAudioBufferLengthResult:1" } },
    };

    for (const auto& row : rows)
    {
        ComponentHost h;
        // With read-back off, the copy seems to lack the buffer length. The native procedure then
        // gets the caller's map instead, and an assertion is recorded.
        h.storedValuesReadBack = row.copyReadsBack;
        h.removeResult = row.removeResult;
        AAX_VComponentDescriptor component (h.root.Unknown());
        CallersMap map (h.given.Unknown());
        nameBothProcedures (map);
        // Property 54 serves as the buffer length here; the caller's map keeps it in every row.
        map.values[54] = 10;

        RecordingHostServices services;
        // With no id buffer at all the call still succeeds; only a buffer that is too small is
        // refused.
        EXPECT_EQ (component.AddProceduresFromProperties (&map, nullptr, 0), 0) << row.name;

        // The copy is passed only when it reads the length back; otherwise the native procedure
        // gets the caller's own map.
        const void* const expectedMap = row.copyPassed ? h.hostMap.Granted (Ids::mapV1).Pointer() : h.given.Unknown();
        EXPECT_EQ (h.nativeMaps, std::vector<const void*> { expectedMap }) << row.name;
        EXPECT_EQ (h.namedMaps, std::vector<const void*> { h.given.Unknown() }) << row.name;
        // When the copy reads back, the length is removed from the host map; with read-back off it
        // stays stored.
        EXPECT_EQ (h.stored.count (54), row.copyReadsBack ? 0u : 1u) << row.name;
        EXPECT_EQ (map.values.count (54), 1u) << row.name;
        EXPECT_EQ (services.assertions, row.assertions) << row.name;
    }
}

TEST (AAX_VComponentDescriptor, WithoutVersion3OrAMapProceduresFromPropertiesAnswerNullObject)
{
    ComponentHost h;
    // With the version-1 interface refused, the registration answers -20004
    // (AAX_ERROR_NULL_OBJECT).
    h.component.Refuse (Ids::componentV1);
    AAX_VComponentDescriptor component (h.root.Unknown());
    CallersMap map (h.given.Unknown());
    nameBothProcedures (map);

    EXPECT_EQ (component.AddProceduresFromProperties (&map, nullptr, 0), -20004);
}
} // namespace
