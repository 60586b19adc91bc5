/*
 * Tests the property-map proxy and the description-host proxy against a scripted host. A map is
 * made either directly or through the host object's factory, which offers the object whose granted
 * versions 1 to 3 decide where each operation goes. A granted version receives the operation at
 * its one entry; a missing one makes the operation answer a fixed result, and pointer writes and
 * reads then use storage inside the map. Further tests cover the stem-format guard on AddProperty,
 * factory failures, the newest version becoming the host interface, and how the description host
 * reads feature information and gives back every reference it took.
 */
#include <memory>

#include <AAX_Errors.h>
#include <AAX_VDescriptionHost.h>
#include <AAX_VPropertyMap.h>

#include "ProxyContract.h"
#include "support/ScriptedAaxIds.h"

namespace
{
namespace Ids = ScriptedAax::Ids;
using ScriptedAax::Interface;


// Version 2 adds entry 6 and version 3 adds entry 9 to the entries of the version before, each
// answering 1000 + entry as the contract expects.
void scriptMapV1 (Interface& i)   { i.Answer<4, int32_t, int32_t> (1004).Answer<5, int32_t> (1005); }
void scriptMapV2 (Interface& i)   { scriptMapV1 (i); i.Answer<6> (1006); }
void scriptMapV3 (Interface& i)   { scriptMapV2 (i); i.Answer<9, int32_t, const void*> (1009); }

const std::vector<ProxyContract::Version> mapVersions {
    { "map v1", Ids::mapV1, scriptMapV1 },
    { "map v2", Ids::mapV2, scriptMapV2 },
    { "map v3", Ids::mapV3, scriptMapV3 },
};

/** A map as the collection and descriptors make it: through the host object's factory. */
struct MadeMap
{
    // CreateFromHost(nullptr) gives back null, so the no-host check, which builds every proxy over
    // null, gets a directly made map instead of a null one.
    explicit MadeMap (IACFUnknown* host)
        : map (host != nullptr ? AAX_VPropertyMap::CreateFromHost (host) : new AAX_VPropertyMap()) {}

    std::unique_ptr<AAX_VPropertyMap> map;
};

// Its address is what every pointer write passes and every pointer read is expected to give back.
int pointerStandIn = 0;

// WritePointer and WritePointerConst both reach entry 9 of version 3, told apart in the log only
// by the property number, 36 or 37. AddProperty and RemoveValue answer -20004 without version 1,
// while HostOpA answers -20009 without version 2.
const std::vector<ProxyContract::Operation<MadeMap>> mapOperations {
    { "AddProperty", 0, 4, "(10, 5)", -20004, [] (MadeMap& m) { return m.map->AddProperty (AAX_eProperty_ManufacturerID, 5); } },
    { "RemoveValue", 0, 5, "(10)", -20004, [] (MadeMap& m) { return m.map->RemoveValue (AAX_eProperty_ManufacturerID); } },
    { "HostOpA", 1, 6, "()", -20009, [] (MadeMap& m) { return m.map->HostOpA(); } },
    // Without version 3 the pointer is kept in the map itself.
    { "WritePointer", 2, 9, "(36, ptr)", 0, [] (MadeMap& m) { return m.map->WritePointer (AAX_eProperty_NativeProcessProc, &pointerStandIn); } },
    { "WritePointerConst", 2, 9, "(37, ptr)", 0, [] (MadeMap& m) { return m.map->WritePointerConst (static_cast<AAX_EProperty> (37), &pointerStandIn); } },
};

/** A host object whose factory makes the map object. */
struct MapHost
{
    // The host is declared first so it exists before root and made are added to it; maps are
    // created from root, and made is the object root's factory offers, on which the tests grant
    // versions.
    ScriptedAax::Host host;
    ScriptedAax::Object& root = host.AddObject ("root");
    ScriptedAax::Object& made = host.AddObject ("map");

    MapHost()
    {
        root.GrantFactory (Ids::factory);
        root.Offer (Ids::mapClass, made);
    }
};

//==============================================================================
TEST (AAX_VPropertyMap, IsCreatedThroughTheFactoryAndKeepsItsOperationsOnTheirVersions)
{
    ProxyContract::CheckWithoutHost (mapOperations);

    ProxyContract::Options options;
    options.laterVersionsAskedOfVersion1 = true;
    // The proxy is built over a new root whose factory offers the object granting the versions,
    // the same path as MapHost; that root lives in the same host, so the final reference count
    // covers it.
    options.present = [] (ScriptedAax::Object& made)
    {
        auto& root = made.OwnerHost().AddObject ("root");
        root.GrantFactory (Ids::factory);
        root.Offer (Ids::mapClass, made);
        return root.Unknown();
    };

    // No grant has a later version without version 1, since with laterVersionsAskedOfVersion1 a
    // host lacking version 1 is asked for no other.
    ProxyContract::CheckGrants ({ {}, { 0 }, { 0, 1 }, { 0, 2 }, { 0, 1, 2 } }, mapVersions, mapOperations, options);
}

TEST (AAX_VPropertyMap, ReadsAnswerTheHostsTruthOrFalseWithoutTheirVersion)
{
    struct Row
    {
        const char* name;
        std::set<size_t> granted;
        bool expected;
        std::vector<std::string> calls;
    };

    const Row rows[] {
        { "no versions", {}, false, {} },
        { "version 1 only", { 0 }, true, { "map v1 #3(51, ptr)" } },
        { "versions 1 and 2", { 0, 1 }, true, { "map v1 #3(51, ptr)", "map v2 #7()" } },
        { "versions 1 and 3", { 0, 2 }, true, { "map v1 #3(51, ptr)", "map v3 #8(36, ptr)" } },
    };

    for (const auto& row : rows)
    {
        MapHost h;
        const std::pair<AAX_GUID, const char*> versions[] { { Ids::mapV1, "map v1" }, { Ids::mapV2, "map v2" }, { Ids::mapV3, "map v3" } };

        // Every granted version is scripted with all three reads, so the expected log proves
        // GetProperty reaches only version 1 entry 3, HostOpB only version 2 entry 7 and
        // ReadPointer only version 3 entry 8.
        for (size_t i = 0; i < 3; ++i)
            if (row.granted.count (i) != 0)
                h.made.Grant (versions[i].first, versions[i].second)
                    .On<3> ([] (int32_t, int32_t* value) { *value = 7; return true; })
                    .On<7> ([] { return true; })
                    .On<8> ([] (int32_t, const void** value) { *value = &pointerStandIn; return true; });

        std::unique_ptr<AAX_VPropertyMap> map (AAX_VPropertyMap::CreateFromHost (h.root.Unknown()));
        h.host.log.Clear();

        AAX_CPropertyValue value = 0;
        const void* pointer = nullptr;
        const auto valueFound = map->GetProperty (AAX_eProperty_InputStemFormat, &value);
        const auto flag = map->HostOpB();
        const auto pointerFound = map->ReadPointer (AAX_eProperty_NativeProcessProc, &pointer);

        EXPECT_EQ (valueFound, row.expected) << row.name;
        // Without version 1 the value keeps its starting 0; with it the host's 7 arrives.
        EXPECT_EQ (value, row.expected ? 7 : 0) << row.name;
        EXPECT_EQ (flag, row.granted.count (1) != 0) << row.name;
        // Without version 3 ReadPointer looks in the map's own storage, which nothing has written,
        // so it answers false.
        EXPECT_EQ (pointerFound, row.granted.count (2) != 0) << row.name;
        EXPECT_EQ (h.host.log.Texts(), row.calls) << row.name;
    }
}

TEST (AAX_VPropertyMap, WithoutVersion3KeepsOnlyTheProcedurePointersItself)
{
    AAX_VPropertyMap map;
    int values[8] {};

    // Ids 36 to 42 map through id % 8 to the distinct slots 4, 5, 6, 7, 0, 1 and 2, so each stored
    // pointer is told apart. Ids 35 and 43 both land on slot 3 but are refused with -20009 and
    // leave read null.
    for (int id = 35; id <= 43; ++id)
    {
        const auto property = static_cast<AAX_EProperty> (id);
        const auto storable = id >= 36 && id <= 42;
        const void* read = nullptr;

        EXPECT_EQ (map.WritePointer (property, &values[id % 8]), storable ? 0 : -20009) << id;
        EXPECT_EQ (map.ReadPointer (property, &read), storable) << id;
        EXPECT_EQ (read, storable ? &values[id % 8] : nullptr) << id;
    }

    // A later write replaces the value; a null out finds nothing.
    const void* read = nullptr;
    EXPECT_EQ (map.WritePointerConst (AAX_eProperty_NativeProcessProc, &pointerStandIn), 0);
    EXPECT_TRUE (map.ReadPointer (AAX_eProperty_NativeProcessProc, &read));
    EXPECT_EQ (read, &pointerStandIn);
    EXPECT_FALSE (map.ReadPointer (AAX_eProperty_NativeProcessProc, nullptr));
}

TEST (AAX_VPropertyMap, StemFormatsAHostCannotKnowNeverReachAMapWithoutADescriptionHost)
{
    struct Row
    {
        int32_t property;
        uint32_t value;
        bool withDescriptionHost;
        bool reachesHost;
    };

    // Each later row differs from the first in one thing: the value, the property, or a granted
    // description host. Among these rows only the first two are held back.
    const Row rows[] {
        { 51, 0x000D0000, false, false },
        { 52, 0x000D0002, false, false },
        { 51, 0x000C0000, false, true },
        { 52, 0xFFFF0000, false, true },
        { 51, 0xFF9C0000, false, true },
        { 51, 0x000D0000, true, true },
        { 50, 0x000D0000, false, true },
    };

    for (const auto& row : rows)
    {
        const auto name = std::to_string (row.property) + " " + std::to_string (row.value) + (row.withDescriptionHost ? " with description host" : "");
        MapHost h;
        // Entry 4 answers 0, so a call that reaches the host gives 0 and one log line, while a
        // held-back call gives -20039 and none.
        h.made.Grant (Ids::mapV1, "map v1").Answer<4, int32_t, int32_t> (0);

        if (row.withDescriptionHost)
            h.made.Grant (Ids::descriptionHost, "description host");

        std::unique_ptr<AAX_VPropertyMap> map (AAX_VPropertyMap::CreateFromHost (h.root.Unknown()));
        h.host.log.Clear();

        const auto result = map->AddProperty (static_cast<AAX_EProperty> (row.property), static_cast<AAX_CPropertyValue> (row.value));

        EXPECT_EQ (result, row.reachesHost ? 0 : -20039) << name;
        EXPECT_EQ (h.host.log.Texts().size(), row.reachesHost ? 1u : 0u) << name;
    }
}

TEST (AAX_VPropertyMap, CreationFromTheHostObjectDependsOnItsFactory)
{
    EXPECT_EQ (AAX_VPropertyMap::CreateFromHost (nullptr), nullptr);

    {
        ScriptedAax::Host host;
        auto& root = host.AddObject ("root");
        root.Refuse (Ids::factory);
        EXPECT_EQ (AAX_VPropertyMap::CreateFromHost (root.Unknown()), nullptr);
        EXPECT_EQ (host.References(), 0);
    }
    {
        // Granted as null: an empty map, which the host never hears from.
        ScriptedAax::Host host;
        auto& root = host.AddObject ("root");
        root.AnswerNull (Ids::factory);
        std::unique_ptr<AAX_VPropertyMap> map (AAX_VPropertyMap::CreateFromHost (root.Unknown()));
        ASSERT_NE (map, nullptr);
        EXPECT_EQ (map->HostInterface(), nullptr);
        // -20004 is the same fixed result AddProperty gives when version 1 is missing.
        EXPECT_EQ (map->AddProperty (AAX_eProperty_ManufacturerID, 1), -20004);
    }
}

TEST (AAX_VPropertyMap, HandsTheHostItsNewestVersionAndFindsTheDescriptionHostWhereverItIs)
{
    MapHost h;
    h.made.Grant (Ids::mapV1, "map v1");
    h.made.Grant (Ids::mapV2, "map v2");
    h.made.Grant (Ids::descriptionHost, "description host");

    std::unique_ptr<AAX_VPropertyMap> map (AAX_VPropertyMap::CreateFromHost (h.root.Unknown()));
    // Version 2 is the newest granted version, so it, not version 1, is what HostInterface gives
    // back.
    EXPECT_EQ (map->HostInterface(), h.made.Granted (Ids::mapV2).Pointer());

    // Asked of the host object, its factory, then the map's versions newest first: version 2
    // answers, so version 1 is not asked. The stem-format guard is off for such a map.
    std::vector<std::string> asked;

    // Entry-0 calls carrying the description host's identifier are its queries; the interface
    // names give the order in which the objects were asked.
    for (const auto& call : h.host.log.calls)
        if (call.entry == 0 && ScriptedAax::ArgumentText (call.arguments[0]) == ScriptedAax::GuidText (Ids::descriptionHost))
            asked.push_back (call.interfaceName);

    EXPECT_EQ (asked, (std::vector<std::string> { "root", "root factory", "map v2" }));

    map.reset();
    EXPECT_EQ (h.host.References(), 0);
}

//==============================================================================
/** A definition object with a description host that hands out a feature object. */
struct FeatureHost
{
    ScriptedAax::Host host;
    ScriptedAax::Object& definition = host.AddObject ("definition");
    ScriptedAax::Object& feature = host.AddObject ("feature");
    ScriptedAax::Object& properties = host.AddObject ("properties");
    Interface& describer = definition.Grant (Ids::descriptionHost, "description host");
    int32_t lookUpResult = 0;
    bool handsOutFeature = true;

    FeatureHost()
    {
        // Entry 3 hands out feature, or null when handsOutFeature is false, and answers
        // lookUpResult, so a test can make the lookup fail either way.
        describer.On<3> ([this] (const AAX_GUID&, IACFUnknown** out)
                         {
                             *out = handsOutFeature ? feature.HandOut() : nullptr;
                             return lookUpResult;
                         });
        // Feature's entry 3 reports level 4 and entry 4 hands out properties, whose entry 3 writes
        // 2 and answers true only for property 1.
        feature.Grant (Ids::featureInfoV1, "feature v1")
            .On<3> ([] (int32_t* level) { *level = 4; return 0; })
            .On<4> ([this] (IACFUnknown** out) { *out = properties.HandOut(); return 0; });
        properties.Grant (Ids::mapV1, "properties v1")
            .On<3> ([] (int32_t property, int32_t* value) { *value = 2; return property == 1; });
    }
};

TEST (AAX_VDescriptionHost, ReadsTheHostsFeatureInformationAndGivesBackEveryObjectItTook)
{
    FeatureHost h;
    AAX_VDescriptionHost describer;
    // A describer never given a host answers null, as the next test shows, so QueryHost must come
    // first.
    describer.QueryHost (h.definition.Unknown());

    std::unique_ptr<const AAX_IFeatureInfo> info (describer.AcquireFeatureProperties (Ids::stemFormatFeature));
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->FeatureId(), Ids::stemFormatFeature);

    auto level = static_cast<AAX_ESupportLevel> (0);
    EXPECT_EQ (info->SupportLevel (level), 0);
    EXPECT_EQ (level, AAX_eSupportLevel_ByProperty);

    std::unique_ptr<const AAX_IPropertyMap> properties (info->AcquireProperties());
    ASSERT_NE (properties, nullptr);
    AAX_CPropertyValue value = 0;
    EXPECT_TRUE (properties->GetProperty (static_cast<AAX_EProperty> (1), &value));
    // The host wrote 2 for property 1, which arrives as AAX_eSupportLevel_Supported.
    EXPECT_EQ (value, AAX_eSupportLevel_Supported);

    EXPECT_EQ (h.host.log.Texts(), (std::vector<std::string> {
                                       "description host #3(" + ScriptedAax::GuidText (Ids::stemFormatFeature) + ", ptr)",
                                       "feature v1 #3(ptr)", "feature v1 #4(ptr)", "properties v1 #3(1, ptr)" }));

    // The objects the host handed out went back once the proxies had their own references.
    EXPECT_EQ (h.feature.References(), 1);
    EXPECT_EQ (h.properties.References(), 1);
    // Each proxy holds the one remaining reference on its object, so dropping both brings both
    // counts to 0.
    properties.reset();
    info.reset();
    EXPECT_EQ (h.feature.References(), 0);
    EXPECT_EQ (h.properties.References(), 0);
}

TEST (AAX_VDescriptionHost, AFeatureTheHostDoesNotAnswerGivesNull)
{
    {
        AAX_VDescriptionHost withoutHost;
        EXPECT_EQ (withoutHost.AcquireFeatureProperties (Ids::stemFormatFeature), nullptr);
    }

    // The first pair fails the lookup with -1 although the feature was handed out; the second
    // succeeds but hands out nothing. Either way no proxy results and the host ends holding no
    // reference, so a feature handed out alongside a failure is given back.
    for (const auto& [result, handsOut] : { std::pair { -1, true }, std::pair { 0, false } })
    {
        FeatureHost h;
        h.lookUpResult = result;
        h.handsOutFeature = handsOut;

        {
            AAX_VDescriptionHost describer;
            describer.QueryHost (h.definition.Unknown());
            EXPECT_EQ (describer.AcquireFeatureProperties (Ids::stemFormatFeature), nullptr);
        }

        EXPECT_EQ (h.host.References(), 0);
    }

    // A feature object without the feature-information version answers fixed results.
    AAX_VFeatureInfo empty (Ids::stemFormatFeature, nullptr);
    auto level = static_cast<AAX_ESupportLevel> (0);
    EXPECT_EQ (empty.SupportLevel (level), -20004);
    EXPECT_EQ (empty.AcquireProperties(), nullptr);
}
} // namespace
