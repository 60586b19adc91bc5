/*
 * Runs the shared proxy contract against the automation delegate. Each operation is listed with
 * its entry number, the text its arguments log as, the result it gives without a host, and the
 * call itself. The contract checks both the hostless answers and that the granted version routes
 * each call to its entry.
 */
#include <AAX_Errors.h>
#include <AAX_VAutomationDelegate.h>

#include "ProxyContract.h"

namespace
{
void scriptVersion1 (ScriptedAax::Interface& i)
{
    // Each entry answers 1000 plus its own number, so a call that reaches a neighbouring entry
    // returns the wrong value.
    i.Answer<3, const char*> (1003)
     .Answer<4, const char*> (1004)
     .Answer<5, const char*, double> (1005)
     .Answer<6, const char*, double> (1006)
     .Answer<7, const char*> (1007)
     .Answer<8, const char*> (1008)
     .Answer<9> (1009);
}

const std::vector<ProxyContract::Version> versions {
    { "automation v1", AAX::GuidFromText ("9D5E3D3D-42DC-5EFA-2217-EEE2E8E53E2E"), scriptVersion1 },
};

using Delegate = AAX_VAutomationDelegate;

// Every operation expects -20004 (AAX_ERROR_NULL_OBJECT) without a host. Its entry number matches
// one scripted above, and the argument text is what the host's log shows.
const std::vector<ProxyContract::Operation<Delegate>> operations {
    { "EnrolParameter", 0, 3, "(vmLevel)", -20004, [] (Delegate& d) { return d.EnrolParameter ("vmLevel"); } },
    { "WithdrawParameter", 0, 4, "(vmDrive)", -20004, [] (Delegate& d) { return d.WithdrawParameter ("vmDrive"); } },
    { "RequestValueChange", 0, 5, "(vmHPF, 0.25)", -20004, [] (Delegate& d) { return d.RequestValueChange ("vmHPF", 0.25); } },
    { "PublishValue", 0, 6, "(vmKey, 1.5)", -20004, [] (Delegate& d) { return d.PublishValue ("vmKey", 1.5); } },
    { "BeginGesture", 0, 7, "(vmLevel)", -20004, [] (Delegate& d) { return d.BeginGesture ("vmLevel"); } },
    { "EndGesture", 0, 8, "(vmLevel)", -20004, [] (Delegate& d) { return d.EndGesture ("vmLevel"); } },
    { "HostOpA", 0, 9, "()", -20004, [] (Delegate& d) { return d.HostOpA(); } },
};

TEST (AAX_VAutomationDelegate, WithoutAHostEveryOperationAnswersItsFixedResult)
{
    ProxyContract::CheckWithoutHost (operations);
}

TEST (AAX_VAutomationDelegate, OperationsReachTheirEntriesWithTheirArguments)
{
    ProxyContract::CheckEveryGrant (versions, operations);
}
} // namespace
