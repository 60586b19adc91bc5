/*
 * Checks the proxy AAX_VHostServices, which reaches the service object's versions through the
 * module host's factory. It also checks the module-wide AAX::hostServices that
 * AAX::SetHostServices sets up and tears down. The contract tests run the operation table without
 * a host and across every grant. The later tests show how start-up behaves when the factory is
 * refused, granted as null, or offered normally. With a working factory they follow
 * AAX::TraceMessage and AAX::ReportAssertion through to the host log, and check that shutdown
 * leaves no reference behind.
 */
#include <AAX_Assert.h>
#include <AAX_Errors.h>
#include <AAX_VHostServices.h>

#include "ProxyContract.h"

namespace
{
using ScriptedAax::Interface;

const auto factoryId = AAX::GuidFromText ("382B6A96-7FD0-11D6-BCFE-00306542A024");
const auto servicesClass = AAX::GuidFromText ("88882C2D-EBBC-42EF-C0AB-8981B0BD0CCA");

void scriptVersion1 (Interface& i)   { i.Answer<3> (1003).Answer<4, int32_t, const char*> (1004); }
void scriptVersion2 (Interface& i)   { scriptVersion1 (i); i.Answer<5> (1005); }
void scriptVersion3 (Interface& i)   { scriptVersion2 (i); i.Answer<6, const char*, int32_t, const char*, int32_t> (1006); }

const std::vector<ProxyContract::Version> versions {
    { "services v1", AAX::GuidFromText ("96D42C2D-EBBC-41EF-B0AB-9991A0ED0CCA"), scriptVersion1 },
    { "services v2", AAX::GuidFromText ("A207EE9E-B442-11E4-A71E-12E3F512A338"), scriptVersion2 },
    { "services v3", AAX::GuidFromText ("12BEA399-9A4F-4353-8098-3916FA71898D"), scriptVersion3 },
};

// ReportAssertion belongs to version 3 (index 2) yet gives -20004 without it, while HostOpA
// (version 2) gives -20009. WriteTrace's 0x8000000 is logged as 134217728.
const std::vector<ProxyContract::Operation<AAX_VHostServices>> operations {
    { "ReportAssertion", 2, 6, "(a.cpp, 12, x > 0, 1)", -20004, [] (AAX_VHostServices& s) { return s.ReportAssertion ("a.cpp", 12, "x > 0", 1); } },
    { "WriteTrace", 0, 4, "(134217728, hello)", -20004, [] (AAX_VHostServices& s) { return s.WriteTrace (0x8000000, "hello"); } },
    { "HostOpA", 1, 5, "()", -20009, [] (AAX_VHostServices& s) { return s.HostOpA(); } },
};

/** The module's host object: its factory makes the service object's versions. */
IACFUnknown* presentThroughFactory (ScriptedAax::Object& services)
{
    // The proxy under test is constructed from this root, so it reaches the versions only through
    // the root's factory making servicesClass.
    auto& root = services.OwnerHost().AddObject ("root");
    root.GrantFactory (factoryId);
    root.Offer (servicesClass, services);
    return root.Unknown();
}

TEST (AAX_VHostServices, WithoutAHostEveryOperationAnswersItsFixedResult)
{
    ProxyContract::CheckWithoutHost (operations);
}

TEST (AAX_VHostServices, EachVersionIsCreatedThroughTheFactoryAndKeepsItsOwnOperations)
{
    ProxyContract::Options options;
    // Versions are asked of the factory directly, so laterVersionsAskedOfVersion1 stays off and
    // every grant is tried.
    options.present = presentThroughFactory;

    ProxyContract::CheckEveryGrant (versions, operations, options);
}

TEST (AAX_VHostServices, AHostWithoutTheFactoryGivesAProxyThatDropsEverything)
{
    ScriptedAax::Host host;
    auto& root = host.AddObject ("root");
    // With the factory refused, the proxy is still built but has no versions: every call gives its
    // fixed result, nothing is logged, and no reference is kept.
    root.Refuse (factoryId);

    AAX_VHostServices services (root.Unknown());

    EXPECT_EQ (services.WriteTrace (0x8000000, "lost"), -20004);
    EXPECT_EQ (services.ReportAssertion ("a.cpp", 1, "x", 1), -20004);
    EXPECT_EQ (host.log.Texts(), std::vector<std::string> {});
    EXPECT_EQ (host.References(), 0);
}

TEST (AAX_VHostServices, AFactoryGrantedAsNullThrowsThePointerError)
{
    ScriptedAax::Host host;
    auto& root = host.AddObject ("root");
    root.AnswerNull (factoryId);

    // FAIL() records a fatal failure and returns from the test body if the constructor does not
    // throw.
    try
    {
        AAX_VHostServices services (root.Unknown());
        FAIL() << "no exception";
    }
    catch (int32_t error)
    {
        EXPECT_EQ (error, static_cast<int32_t> (0x80000005));
    }

    EXPECT_EQ (host.References(), 0);
}

//==============================================================================
TEST (AAX_VHostServices, TheModulesTracesAndAssertionsReachTheHostThroughIt)
{
    ScriptedAax::Host host;
    auto& services = host.AddObject ("services");
    // Only versions 1 and 3 are granted, each answering 0: WriteTrace goes to entry 4 of version
    // 1, and ReportAssertion to entry 6 of version 3.
    services.Grant (versions[0].iid, "services v1").Answer<4, int32_t, const char*> (0);
    services.Grant (versions[2].iid, "services v3").Answer<6, const char*, int32_t, const char*, int32_t> (0);
    auto* root = presentThroughFactory (services);

    // AAX::hostServices is shared by the whole module, so this test needs it to be null at the
    // start, and it resets it to null before the end.
    ASSERT_EQ (AAX::hostServices, nullptr);
    AAX::SetHostServices (root);
    ASSERT_NE (AAX::hostServices, nullptr);

    // A second start-up keeps the first proxy.
    auto* const first = AAX::hostServices;
    AAX::SetHostServices (root);
    EXPECT_EQ (AAX::hostServices, first);
    host.log.Clear();

    // The 600-character message reaches the host as only its first 511 characters, as the expected
    // log below shows.
    EXPECT_EQ (AAX::TraceMessage (0x8000000, "%s", std::string (600, 'x').c_str()), 0);
    // The three-argument AAX::ReportAssertion reaches entry 6 with a fourth argument of 1.
    AAX::ReportAssertion ("Interfaces\\Example", 7, "a < b");

    EXPECT_EQ (host.log.Texts(), (std::vector<std::string> {
                                     "services v1 #4(134217728, " + std::string (511, 'x') + ")",
                                     "services v3 #6(Interfaces\\Example, 7, a < b, 1)" }));

    // Passing null releases the proxy and all its host references.
    AAX::SetHostServices (nullptr);
    EXPECT_EQ (AAX::hostServices, nullptr);
    EXPECT_EQ (host.References(), 0);

    // Shut down twice: nothing left to do.
    AAX::SetHostServices (nullptr);
    // With no proxy left, AAX::TraceMessage still returns 0, and no reference to the host is
    // taken.
    EXPECT_EQ (AAX::TraceMessage (0x8000000, "dropped"), 0);
    EXPECT_EQ (host.References(), 0);
}

TEST (AAX_VHostServices, AStartUpThatThrowsKeepsNoProxy)
{
    ScriptedAax::Host host;
    auto& root = host.AddObject ("root");
    root.AnswerNull (factoryId);

    // When the proxy constructor throws during start-up, the throw passes out of
    // AAX::SetHostServices, and AAX::hostServices is left null.
    EXPECT_THROW (AAX::SetHostServices (root.Unknown()), int32_t);
    EXPECT_EQ (AAX::hostServices, nullptr);
}
} // namespace
