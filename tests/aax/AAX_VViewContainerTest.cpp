/*
 * Checks the view-container proxy against the shared proxy contract over two host versions, with
 * the proxy keeping its references to the container when it is destroyed. It also checks that
 * SetViewSize hands the host the requested point. Without a container, ViewKind, NativeView and
 * SetViewSize answer 0, so a resize counts as accepted, while every other operation answers
 * -20009.
 */
#include <AAX_Errors.h>
#include <AAX_VViewContainer.h>

#include "ProxyContract.h"

namespace
{
void scriptVersion1 (ScriptedAax::Interface& i)
{
    // Entry 4 answers a pointer rather than a result, so it returns the address value 1004, which
    // the NativeView operation turns back into the integer the contract compares with 1000 +
    // entry.
    i.Answer<3> (1003)
     .On<4> ([] { return reinterpret_cast<void*> (intptr_t { 1004 }); })
     .Answer<5, uint32_t*> (1005)
     .Answer<6, AAX_Point*> (1006)
     .Answer<7, const char*, uint32_t> (1007)
     .Answer<8, const char*, uint32_t> (1008)
     .Answer<9, const char*, uint32_t> (1009);
}

void scriptVersion2 (ScriptedAax::Interface& i)
{
    scriptVersion1 (i);
    i.Answer<10> (1010).Answer<11> (1011).Answer<12> (1012);
}

const std::vector<ProxyContract::Version> versions {
    { "view v1", AAX::GuidFromText ("22DA0BBC-D550-4D5E-8CC6-734483B8837F"), scriptVersion1 },
    { "view v2", AAX::GuidFromText ("9143A0BE-7A79-4D02-AE25-AADBA76A50B2"), scriptVersion2 },
};

uint32_t modifiers;
AAX_Point size { 640.0f, 480.0f };

using View = AAX_VViewContainer;

const std::vector<ProxyContract::Operation<View>> operations {
    { "ViewKind", 0, 3, "()", 0, [] (View& v) { return v.ViewKind(); } },
    { "NativeView", 0, 4, "()", 0, [] (View& v) { return reinterpret_cast<intptr_t> (v.NativeView()); } },
    { "GetModifiers", 0, 5, "(ptr)", -20009, [] (View& v) { return v.GetModifiers (&modifiers); } },
    { "SetViewSize", 0, 6, "(ptr)", 0, [] (View& v) { return v.SetViewSize (size); } },
    { "HandleParameterMouseDown", 0, 7, "(vmLevel, 8)", -20009, [] (View& v) { return v.HandleParameterMouseDown ("vmLevel", 8); } },
    { "HandleParameterMouseDrag", 0, 8, "(vmDrive, 0)", -20009, [] (View& v) { return v.HandleParameterMouseDrag ("vmDrive", 0); } },
    { "HandleParameterMouseUp", 0, 9, "(vmHPF, 2)", -20009, [] (View& v) { return v.HandleParameterMouseUp ("vmHPF", 2); } },
    { "HostOpB", 1, 10, "()", -20009, [] (View& v) { return v.HostOpB(); } },
    { "HostOpC", 1, 11, "()", -20009, [] (View& v) { return v.HostOpC(); } },
    { "HostOpD", 1, 12, "()", -20009, [] (View& v) { return v.HostOpD(); } },
};

TEST (AAX_VViewContainer, WithoutAContainerTheViewIsAbsentAndAResizeCountsAsAccepted)
{
    ProxyContract::CheckWithoutHost (operations);
}

TEST (AAX_VViewContainer, OperationsReachTheirEntriesAndTheContainerIsNotReleased)
{
    ProxyContract::Options options;
    // With releasesOnDestruction false, the contract expects the host to hold as many references
    // after the proxy goes as it did after construction.
    options.releasesOnDestruction = false;

    ProxyContract::CheckEveryGrant (versions, operations, options);
}

TEST (AAX_VViewContainer, TheRequestedSizeReachesTheHost)
{
    ScriptedAax::Host host;
    auto& container = host.AddObject ("container");
    AAX_Point received;
    container.Grant (versions[0].iid, "view v1").On<6> ([&received] (AAX_Point* requested) { received = *requested; return 0; });

    AAX_VViewContainer view (container.Unknown());
    AAX_Point requested { 640.0f, 480.0f };

    EXPECT_EQ (view.SetViewSize (requested), 0);
    // The expected fields follow the brace order in which requested was built, so the point must
    // arrive field for field as given.
    EXPECT_EQ (received.vert, 640.0f);
    EXPECT_EQ (received.horz, 480.0f);
}
} // namespace
