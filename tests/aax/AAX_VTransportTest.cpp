/*
 * Checks the transport proxy against the shared proxy contract over its three host versions, then
 * shows that values the host writes through out pointers reach the caller unchanged. Each
 * operation names the version and entry it must reach, the argument text the host log must show,
 * and its fixed result without that version. That result is -20004 for the version-1 operations
 * and -20009 for the later ones.
 */
#include <AAX_Errors.h>
#include <AAX_VTransport.h>

#include "ProxyContract.h"

namespace
{
using ScriptedAax::Interface;

void scriptVersion1 (Interface& i)
{
    i.Answer<3, double*> (1003)
     .Answer<4, int32_t*, int32_t*> (1004)
     .Answer<5, bool*> (1005)
     .Answer<6, int64_t*> (1006)
     .Answer<7, bool*, int64_t*, int64_t*> (1007)
     .Answer<8, int64_t*> (1008)
     .Answer<9, int64_t*, int64_t> (1009)
     .Answer<10, int32_t*, int32_t*, int64_t*, int64_t> (1010)
     .Answer<11> (1011)
     .Answer<12> (1012);
}

// Version 2 repeats every version-1 entry and version 3 repeats both, as a host offers them. A
// host granting only version 3 therefore answers entries 3 to 12 as well, yet the contract
// requires the version-1 operations to answer -20004 there without any call.
void scriptVersion2 (Interface& i)
{
    scriptVersion1 (i);
    i.Answer<13, int64_t*> (1013)
     .Answer<14, AAX_EFrameRate*, int32_t*> (1014)
     .Answer<15> (1015)
     .Answer<16> (1016);
}

void scriptVersion3 (Interface& i)
{
    scriptVersion2 (i);
    i.Answer<17> (1017);
}

const std::vector<ProxyContract::Version> versions {
    { "transport v1", AAX::GuidFromText ("5CEE4EF4-6337-4359-B63B-FE58DC36543A"), scriptVersion1 },
    { "transport v2", AAX::GuidFromText ("203CBD9F-982C-4FE6-A827-07480257AEC3"), scriptVersion2 },
    { "transport v3", AAX::GuidFromText ("AF79E815-ECFE-1FB4-8A2E-24AB0EC08EF0"), scriptVersion3 },
};

// Out targets shared by every operation; the contract compares only results and logged calls, so
// what lands here is not checked.
double bpm;
int32_t numerator, denominator, bars, beats;
bool flag;
int64_t position, loopStart, loopEnd, ticks;
AAX_EFrameRate frameRate;

// Scalar arguments show in the log as passed, such as 4800 for GetCustomTickPosition and -7 for
// GetBarBeatPosition, while each pointer shows as ptr.
const std::vector<ProxyContract::Operation<AAX_VTransport>> operations {
    { "GetCurrentTempo", 0, 3, "(ptr)", -20004, [] (AAX_VTransport& t) { return t.GetCurrentTempo (&bpm); } },
    { "GetCurrentMeter", 0, 4, "(ptr, ptr)", -20004, [] (AAX_VTransport& t) { return t.GetCurrentMeter (&numerator, &denominator); } },
    { "IsTransportPlaying", 0, 5, "(ptr)", -20004, [] (AAX_VTransport& t) { return t.IsTransportPlaying (&flag); } },
    { "GetCurrentTickPosition", 0, 6, "(ptr)", -20004, [] (AAX_VTransport& t) { return t.GetCurrentTickPosition (&ticks); } },
    { "GetCurrentLoopPosition", 0, 7, "(ptr, ptr, ptr)", -20004, [] (AAX_VTransport& t) { return t.GetCurrentLoopPosition (&flag, &loopStart, &loopEnd); } },
    { "GetCurrentNativeSampleLocation", 0, 8, "(ptr)", -20004, [] (AAX_VTransport& t) { return t.GetCurrentNativeSampleLocation (&position); } },
    { "GetCustomTickPosition", 0, 9, "(ptr, 4800)", -20004, [] (AAX_VTransport& t) { return t.GetCustomTickPosition (&ticks, 4800); } },
    { "GetBarBeatPosition", 0, 10, "(ptr, ptr, ptr, -7)", -20004, [] (AAX_VTransport& t) { return t.GetBarBeatPosition (&bars, &beats, &ticks, -7); } },
    { "HostOpD", 0, 11, "()", -20004, [] (AAX_VTransport& t) { return t.HostOpD(); } },
    { "HostOpE", 0, 12, "()", -20004, [] (AAX_VTransport& t) { return t.HostOpE(); } },
    { "GetTimelineSelectionStartPosition", 1, 13, "(ptr)", -20009, [] (AAX_VTransport& t) { return t.GetTimelineSelectionStartPosition (&position); } },
    { "GetTimeCodeInfo", 1, 14, "(ptr, ptr)", -20009, [] (AAX_VTransport& t) { return t.GetTimeCodeInfo (&frameRate, &numerator); } },
    { "HostOpF", 1, 15, "()", -20009, [] (AAX_VTransport& t) { return t.HostOpF(); } },
    { "HostOpG", 1, 16, "()", -20009, [] (AAX_VTransport& t) { return t.HostOpG(); } },
    { "HostOpH", 2, 17, "()", -20009, [] (AAX_VTransport& t) { return t.HostOpH(); } },
};

TEST (AAX_VTransport, WithoutAHostEveryOperationAnswersItsFixedResult)
{
    ProxyContract::CheckWithoutHost (operations);
}

TEST (AAX_VTransport, EachOperationReachesOnlyTheVersionThatIntroducedIt)
{
    ProxyContract::CheckEveryGrant (versions, operations);
}

TEST (AAX_VTransport, OutValuesTheHostWritesReachTheCaller)
{
    ScriptedAax::Host host;
    auto& object = host.AddObject ("host");
    // Entry 7 writes a negative loop end, -3, which must come back as is.
    object.Grant (versions[0].iid, "transport v1")
        .On<3> ([] (double* value) { *value = 120.5; return 0; })
        .On<7> ([] (bool* looping, int64_t* start, int64_t* end) { *looping = true; *start = 960000; *end = -3; return 0; });
    object.Grant (versions[1].iid, "transport v2")
        .On<13> ([] (int64_t* samples) { *samples = 44100; return 0; });

    AAX_VTransport transport (object.Unknown());

    double tempo = 0.0;
    EXPECT_EQ (transport.GetCurrentTempo (&tempo), 0);
    EXPECT_EQ (tempo, 120.5);

    bool looping = false;
    int64_t start = 0, end = 0;
    EXPECT_EQ (transport.GetCurrentLoopPosition (&looping, &start, &end), 0);
    EXPECT_TRUE (looping);
    EXPECT_EQ (start, 960000);
    EXPECT_EQ (end, -3);

    int64_t stopped = 0;
    // GetTimelineSelectionStartPosition reaches version 2 entry 13, so the 44100 written there is
    // what arrives.
    EXPECT_EQ (transport.GetTimelineSelectionStartPosition (&stopped), 0);
    EXPECT_EQ (stopped, 44100);
}
} // namespace
