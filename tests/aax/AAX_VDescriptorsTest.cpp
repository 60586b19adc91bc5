/*
 * Checks the proxies AAX_VCollection, AAX_VEffectDescriptor and AAX_VComponentDescriptor, which a
 * collection, effect or component is made into by the host object's factory. presentAs and
 * madeThroughFactory wrap each scripted object behind a "root" whose factory offers it by class.
 * The contract checks then construct the proxy from that root, and expect the root to be released
 * after the versions. DescriptionHost builds one root whose factory can make all four object
 * kinds. It is used to follow descriptors and property maps as they are made through a collection,
 * passed back to the host, and destroyed.
 */
#include <AAX_Errors.h>
#include <AAX_VCollection.h>
#include <AAX_VComponentDescriptor.h>
#include <AAX_VEffectDescriptor.h>

#include "ProxyContract.h"
#include "support/ScriptedAaxIds.h"

namespace
{
namespace Ids = ScriptedAax::Ids;
using ScriptedAax::Interface;
using Field = int32_t;


/** Has the host object's factory make the versions' object as the class. */
std::function<IACFUnknown* (ScriptedAax::Object&)> presentAs (const AAX_GUID& classId)
{
    // The proxy under test is given the root, not the scripted object itself, so it can reach the
    // object's versions only by asking the root's factory for classId.
    return [classId] (ScriptedAax::Object& made)
    {
        // The root is added to the same Host as the made object, so the host's reference count and
        // log cover both.
        auto& root = made.OwnerHost().AddObject ("root");
        root.GrantFactory (Ids::factory);
        root.Offer (classId, made);
        return root.Unknown();
    };
}

ProxyContract::Options madeThroughFactory (const AAX_GUID& classId)
{
    ProxyContract::Options options;
    // Set because these proxies obtain later versions by querying version 1: without version 1, no
    // other version is reached.
    options.laterVersionsAskedOfVersion1 = true;
    options.present = presentAs (classId);
    // After releasing its versions, the proxy is also expected to release its hold on the root.
    options.releasedAfterVersions = { "root Release" };
    return options;
}

/** Hosts for versions asked of version 1: without it the others are never asked. */
std::vector<std::set<size_t>> grantsBuiltOnVersion1 (size_t numVersions)
{
    // The first grants are nothing at all and version 1 alone; each later version is then paired
    // with version 1, and the last grant holds every version. For numVersions 3 this yields {},
    // {0}, {0,1}, {0,2} and {0,1,2}.
    std::vector<std::set<size_t>> grants { {}, { 0 } };

    for (size_t i = 1; i < numVersions; ++i)
        grants.push_back ({ 0, i });

    std::set<size_t> all;

    for (size_t i = 0; i < numVersions; ++i)
        all.insert (i);

    grants.push_back (all);
    return grants;
}

//==============================================================================
void scriptCollection (Interface& i)
{
    // Entries 7 to 11 only; AddEffect on entry 7 is absent from collectionOperations and is
    // checked in DescriptorsAndMapsGoToTheHostAsTheirHostInterfaces.
    i.Answer<7, const char*, IACFUnknown*> (1007)
     .Answer<8, const char*> (1008)
     .Answer<9, const char*> (1009)
     .Answer<10, uint32_t> (1010)
     .Answer<11, IACFUnknown*> (1011);
}

const std::vector<ProxyContract::Version> collectionVersions {
    { "collection v1", Ids::collectionV1, scriptCollection },
};

// SetPackageVersion (0x10006) is logged in decimal as 65542.
const std::vector<ProxyContract::Operation<AAX_VCollection>> collectionOperations {
    { "SetManufacturerName", 0, 8, "(KARVO-AUDIO)", -20004, [] (AAX_VCollection& c) { return c.SetManufacturerName ("KARVO-AUDIO"); } },
    { "AddPackageName", 0, 9, "(Vellomaric)", -20004, [] (AAX_VCollection& c) { return c.AddPackageName ("Vellomaric"); } },
    { "SetPackageVersion", 0, 10, "(65542)", -20004, [] (AAX_VCollection& c) { return c.SetPackageVersion (0x10006); } },
    { "AssignProperties", 0, 11, "(null)", -20004, [] (AAX_VCollection& c) { return c.AssignProperties (nullptr); } },
};

//==============================================================================
void scriptEffectV1 (Interface& i)
{
    i.Answer<3, IACFUnknown*> (1003)
     .Answer<4, const char*> (1004)
     .Answer<5, uint32_t> (1005)
     .Answer<6> (1006)
     .Answer<7, void*, int32_t> (1007)
     .Answer<8, IACFUnknown*> (1008)
     .Answer<9> (1009)
     .Answer<10, uint32_t, const char*, IACFUnknown*> (1010);
}

// Version 2 adds entry 11 on top of version 1's 3 to 10.
void scriptEffectV2 (Interface& i)   { scriptEffectV1 (i); i.Answer<11> (1011); }

const std::vector<ProxyContract::Version> effectVersions {
    { "effect v1", Ids::effectV1, scriptEffectV1 },
    { "effect v2", Ids::effectV2, scriptEffectV2 },
};

// Its address is the procedure pointer that AddProcPtr passes, which the log records as "ptr".
int procedureStandIn = 0;

// All rows but HostOpC belong to version 1 and give -20004 without it; HostOpC needs version 2 and
// gives -20009.
const std::vector<ProxyContract::Operation<AAX_VEffectDescriptor>> effectOperations {
    { "AddComponent", 0, 3, "(null)", -20004, [] (AAX_VEffectDescriptor& e) { return e.AddComponent (nullptr); } },
    { "AddName", 0, 4, "(Vellomaric)", -20004, [] (AAX_VEffectDescriptor& e) { return e.AddName ("Vellomaric"); } },
    { "AddCategory", 0, 5, "(2)", -20004, [] (AAX_VEffectDescriptor& e) { return e.AddCategory (2); } },
    { "HostOpA", 0, 6, "()", -20004, [] (AAX_VEffectDescriptor& e) { return e.HostOpA(); } },
    { "AddProcPtr", 0, 7, "(ptr, 1)", -20004, [] (AAX_VEffectDescriptor& e) { return e.AddProcPtr (&procedureStandIn, 1); } },
    { "AssignProperties", 0, 8, "(null)", -20004, [] (AAX_VEffectDescriptor& e) { return e.AssignProperties (nullptr); } },
    { "HostOpB", 0, 9, "()", -20004, [] (AAX_VEffectDescriptor& e) { return e.HostOpB(); } },
    { "AddMeterDescription", 0, 10, "(7, Meter, null)", -20004, [] (AAX_VEffectDescriptor& e) { return e.AddMeterDescription (7, "Meter", nullptr); } },
    { "HostOpC", 1, 11, "()", -20009, [] (AAX_VEffectDescriptor& e) { return e.HostOpC(); } },
};

//==============================================================================
void scriptComponentV1 (Interface& i)
{
    // Field marks arguments that are field indices; they arrive as int32_t.
    i.Answer<3> (1003)
     .Answer<4> (1004)
     .Answer<5, Field> (1005)
     .Answer<6, Field> (1006)
     .Answer<7, Field> (1007)
     .Answer<8> (1008)
     .Answer<9> (1009)
     .Answer<10, Field> (1010)
     .Answer<11, Field, uint32_t, int32_t> (1011)
     .Answer<12, int32_t, int32_t, const char*> (1012)
     .Answer<13, Field, uint32_t, int32_t> (1013)
     .Answer<14> (1014)
     .Answer<15, Field, int32_t, const char*, uint32_t> (1015)
     .Answer<16, void*, IACFUnknown*, void*, void*, uint32_t*> (1016)
     .Answer<17, const char*, const char*, IACFUnknown*, void*, void*, uint32_t*> (1017)
     .Answer<18, Field, const uint32_t*, uint32_t> (1018);
}

void scriptComponentV2 (Interface& i)   { scriptComponentV1 (i); i.Answer<19> (1019); }
// Version 3 adds entry 20, which AddProceduresFromProperties calls.
void scriptComponentV3 (Interface& i)   { scriptComponentV2 (i); i.Answer<20, IACFUnknown*, uint32_t*, int32_t> (1020); }

const std::vector<ProxyContract::Version> componentVersions {
    { "component v1", Ids::componentV1, scriptComponentV1 },
    { "component v2", Ids::componentV2, scriptComponentV2 },
    { "component v3", Ids::componentV3, scriptComponentV3 },
};

// An empty function with the native process signature; AddProcessProc_Native logs it as "ptr".
void processStandIn (void* const[], const void* const) {}
const AAX_CTypeID meterIds[] = { 1, 2 };

using Component = AAX_VComponentDescriptor;

// Enum arguments are logged as numbers, so AAX_eStemFormat_Stereo shows as 65538,
// AAX_eMIDINodeType_LocalInput as 0 and the mask 0xFFFF as 65535. AddPrivateData's omitted third
// argument and AddProcessProc_Native's omitted pointers arrive as 0 and null.
// AddProceduresFromProperties needs version 3 (index 2) yet gives -20004 without it, unlike
// HostOpD's -20009.
const std::vector<ProxyContract::Operation<Component>> componentOperations {
    { "HostOpA", 0, 3, "()", -20004, [] (Component& c) { return c.HostOpA(); } },
    { "AddAudioIn", 0, 5, "(1)", -20004, [] (Component& c) { return c.AddAudioIn (1); } },
    { "AddAudioOut", 0, 6, "(2)", -20004, [] (Component& c) { return c.AddAudioOut (2); } },
    { "AddAudioBufferLength", 0, 7, "(3)", -20004, [] (Component& c) { return c.AddAudioBufferLength (3); } },
    { "HostOpB", 0, 8, "()", -20004, [] (Component& c) { return c.HostOpB(); } },
    { "HostOpC", 0, 9, "()", -20004, [] (Component& c) { return c.HostOpC(); } },
    { "AddSideChainIn", 0, 10, "(4)", -20004, [] (Component& c) { return c.AddSideChainIn (4); } },
    { "AddDataInPort", 0, 11, "(5, 4, 9)", -20004, [] (Component& c) { return c.AddDataInPort (5, 4, 9); } },
    { "AddAuxOutputStem", 0, 12, "(0, 65538, Aux)", -20004, [] (Component& c) { return c.AddAuxOutputStem (0, AAX_eStemFormat_Stereo, "Aux"); } },
    { "AddPrivateData", 0, 13, "(6, 8, 0)", -20004, [] (Component& c) { return c.AddPrivateData (6, 8); } },
    { "HostOpD", 1, 19, "()", -20009, [] (Component& c) { return c.HostOpD(); } },
    { "HostOpE", 0, 14, "()", -20004, [] (Component& c) { return c.HostOpE(); } },
    { "AddMeters", 0, 18, "(7, ptr, 2)", -20004, [] (Component& c) { return c.AddMeters (7, meterIds, 2); } },
    { "AddMIDINode", 0, 15, "(8, 0, Vellomaric, 65535)", -20004, [] (Component& c) { return c.AddMIDINode (8, AAX_eMIDINodeType_LocalInput, "Vellomaric", 0xFFFF); } },
    { "HostOpF", 0, 4, "()", -20004, [] (Component& c) { return c.HostOpF(); } },
    { "AddProcessProc_Native", 0, 16, "(ptr, null, null, null, null)", -20004, [] (Component& c) { return c.AddProcessProc_Native (processStandIn); } },
    { "AddNamedProcedure", 0, 17, "(lib.dll, Process, null, null, null, null)", -20004,
      [] (Component& c) { return c.AddNamedProcedure ("lib.dll", "Process", nullptr, nullptr, nullptr, nullptr); } },
    { "AddProceduresFromProperties", 2, 20, "(null, null, 0)", -20004, [] (Component& c) { return c.AddProceduresFromProperties (nullptr, nullptr, 0); } },
};

//==============================================================================
TEST (AAX_VDescriptors, WithoutAHostEveryOperationAnswersItsFixedResult)
{
    ProxyContract::CheckWithoutHost (collectionOperations);
    ProxyContract::CheckWithoutHost (effectOperations);
    ProxyContract::CheckWithoutHost (componentOperations);
}

TEST (AAX_VDescriptors, EachIsCreatedThroughTheFactoryAndKeepsItsOperationsOnTheirVersions)
{
    {
        SCOPED_TRACE ("collection");
        // The collection has one version, so granting every combination of it is enough.
        ProxyContract::CheckEveryGrant (collectionVersions, collectionOperations, madeThroughFactory (Ids::collectionClass));
    }
    {
        SCOPED_TRACE ("effect descriptor");
        // The effect and component descriptors use grants built on version 1, since they ask for
        // later versions only through version 1.
        ProxyContract::CheckGrants (grantsBuiltOnVersion1 (2), effectVersions, effectOperations, madeThroughFactory (Ids::effectClass));
    }
    {
        SCOPED_TRACE ("component descriptor");
        ProxyContract::CheckGrants (grantsBuiltOnVersion1 (3), componentVersions, componentOperations, madeThroughFactory (Ids::componentClass));
    }
}

//==============================================================================
/** A definition object whose factory makes one collection, effect, component and map object. */
struct DescriptionHost
{
    ScriptedAax::Host host;
    // The root's factory makes every kind of object; the collection, effect, component and map
    // objects are separate from it, each granting only its version 1.
    ScriptedAax::Object& root = host.AddObject ("root");
    ScriptedAax::Object& collection = host.AddObject ("collection");
    ScriptedAax::Object& effect = host.AddObject ("effect");
    ScriptedAax::Object& component = host.AddObject ("component");
    ScriptedAax::Object& map = host.AddObject ("map");

    DescriptionHost()
    {
        root.GrantFactory (Ids::factory);
        root.Offer (Ids::collectionClass, collection);
        root.Offer (Ids::effectClass, effect);
        root.Offer (Ids::componentClass, component);
        root.Offer (Ids::mapClass, map);
        scriptCollection (collection.Grant (Ids::collectionV1, "collection v1"));
        scriptEffectV1 (effect.Grant (Ids::effectV1, "effect v1"));
        scriptComponentV1 (component.Grant (Ids::componentV1, "component v1"));
        map.Grant (Ids::mapV1, "map v1");
    }
};

TEST (AAX_VDescriptors, DescriptorsAndMapsGoToTheHostAsTheirHostInterfaces)
{
    DescriptionHost h;
    AAX_VCollection collection (h.root.Unknown());
    // Each proxy is made through the one below it: the collection makes the effect, the effect
    // makes the component, the component makes the map.
    auto* const effect = collection.NewDescriptor();
    auto* const component = effect->NewComponentDescriptor();
    auto* const map = component->NewPropertyMap();
    ASSERT_NE (map, nullptr);

    const auto* const effectHost = h.effect.Granted (Ids::effectV1).Pointer();
    const auto* const componentHost = h.component.Granted (Ids::componentV1).Pointer();
    const auto* const mapHost = h.map.Granted (Ids::mapV1).Pointer();

    // The scripted entries record pointers only as "ptr"; which pointer arrives is checked here.
    std::vector<const void*> passed;
    // On<N> replaces a scripted answer with a lambda that keeps the pointer argument, so the test
    // can tell which pointer each call received.
    h.collection.Granted (Ids::collectionV1).On<7> ([&] (const char*, IACFUnknown* d) { passed.push_back (d); return 0; });
    h.effect.Granted (Ids::effectV1).On<3> ([&] (IACFUnknown* c) { passed.push_back (c); return 0; });
    h.component.Granted (Ids::componentV1).On<16> ([&] (void*, IACFUnknown* m, void*, void*, uint32_t*) { passed.push_back (m); return 0; });

    EXPECT_EQ (collection.AddEffect ("fx", effect), 0);
    EXPECT_EQ (effect->AddComponent (component), 0);
    EXPECT_EQ (component->AddProcessProc_Native (processStandIn, map), 0);
    // Each call passes the host's own version-1 interface behind the proxy given to it, not the
    // proxy itself.
    EXPECT_EQ (passed, (std::vector<const void*> { effectHost, componentHost, mapHost }));

    // A null descriptor never reaches the host, although the collection has its version 1.
    h.host.log.Clear();
    // The null descriptor is refused before any call to the host, so the log stays empty and the
    // fixed result comes back.
    EXPECT_EQ (collection.AddEffect ("fx", nullptr), -20004);
    EXPECT_TRUE (h.host.log.Texts (true).empty());
}

TEST (AAX_VDescriptors, DestroyingTheCollectionDeletesEveryProxyMadeThroughItOnce)
{
    DescriptionHost h;

    {
        AAX_VCollection collection (h.root.Unknown());
        auto* const effect = collection.NewDescriptor();
        auto* const component = effect->NewComponentDescriptor();
        EXPECT_NE (collection.MakePropertyMap(), nullptr);
        EXPECT_NE (effect->NewPropertyMap(), nullptr);
        EXPECT_NE (component->NewPropertyMap(), nullptr);

        // The collection and each descriptor hold the root; every proxy holds its own object.
        EXPECT_EQ (h.root.References(), 3);
        EXPECT_EQ (h.map.References(), 3);
        h.host.log.Clear();
    }

    // Destroying the collection alone releases every reference, including those of the descriptors
    // and maps made through it.
    EXPECT_EQ (h.host.References(), 0);

    // Owners go after what they made, each giving back its versions before the root.
    EXPECT_EQ (h.host.log.Texts (true), (std::vector<std::string> {
                                             "map v1 Release",                        // component's map
                                             "component v1 Release", "root Release",  // component
                                             "map v1 Release",                        // effect's map
                                             "effect v1 Release", "root Release",     // effect
                                             "map v1 Release",                        // collection's map
                                             "collection v1 Release", "root Release" }));
}

TEST (AAX_VDescriptors, AFactoryGrantedAsNullThrowsThePointerErrorAndKeepsNoReference)
{
    ScriptedAax::Host host;
    auto& root = host.AddObject ("root");
    // The factory query answers with a null pointer, so each constructor must throw.
    root.AnswerNull (Ids::factory);

    const std::vector<std::pair<std::string, std::function<void()>>> constructions {
        { "collection", [&] { AAX_VCollection c (root.Unknown()); } },
        { "effect", [&] { AAX_VEffectDescriptor e (root.Unknown()); } },
        { "component", [&] { AAX_VComponentDescriptor c (root.Unknown()); } },
    };

    for (const auto& [name, construct] : constructions)
    {
        try
        {
            // ADD_FAILURE only records the failure and carries on, so every construction is still
            // tried and its reference count checked.
            construct();
            ADD_FAILURE() << name << ": no exception";
        }
        catch (int32_t error)
        {
            // Each constructor throws an int32_t; the test expects the value 0x80000005.
            EXPECT_EQ (error, static_cast<int32_t> (0x80000005)) << name;
        }

        // Even though construction throws, no reference to the host is kept.
        EXPECT_EQ (host.References(), 0) << name;
    }
}

TEST (AAX_VDescriptors, ACollectionOnANullHostStillMakesDescriptorsThatAnswerFixedResults)
{
    AAX_VCollection collection (nullptr);

    // On a null host, the accessors and MakePropertyMap give null.
    EXPECT_EQ (collection.DescriptionHost(), nullptr);
    EXPECT_EQ (collection.HostDescriberConst(), nullptr);
    EXPECT_EQ (collection.DefinitionInterface(), nullptr);
    EXPECT_EQ (collection.MakePropertyMap(), nullptr);

    // NewDescriptor still returns a proxy; with no host behind it, its operations give their fixed
    // results.
    auto* const effect = collection.NewDescriptor();
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->AddName ("Vellomaric"), -20004);
    // AddEffect with a real descriptor also gives -20004, since the collection has no version to
    // call.
    EXPECT_EQ (collection.AddEffect ("fx", effect), -20004);
}
} // namespace
