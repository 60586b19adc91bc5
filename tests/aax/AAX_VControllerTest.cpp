/*
 * Checks the proxy AAX_VController against scripted hosts. The ProxyContract tables map each
 * controller operation to the version that introduces it, the entry it calls, the argument text it
 * should log, and the result it gives when that version is absent. The first tests run those
 * tables without a host and with every combination of granted versions. PageTableHost adds
 * controller versions 4 and 5, a page-table object and an optional factory. With it, the later
 * tests trace page-table requests: the controller first has the factory make an empty table, then
 * passes that table to the host entry, and finally wraps the filled table in a new proxy.
 */
#include <AAX_Errors.h>
#include <AAX_IPageTable.h>
#include <AAX_VController.h>

#include "ProxyContract.h"

namespace
{
using ScriptedAax::Interface;

// Passed to GrantFactory, so a host object granting this id is treated as having the factory that
// makes objects by class.
const auto factoryId = AAX::GuidFromText ("382B6A96-7FD0-11D6-BCFE-00306542A024");
// The class id the factory is asked for when the controller needs an empty page table;
// PageTableHost offers its table object under it.
const auto emptyPageTableClass = AAX::GuidFromText ("DBC22879-A24E-4AC6-9721-938B72D8E81B");
const auto pageTableV1 = AAX::GuidFromText ("33C9E5BE-1CE3-4085-91A7-09D6F8EE4B64");
const auto pageTableV2 = AAX::GuidFromText ("D0F25D1B-9C5B-4D2E-8F1F-45BC934732F7");

// Each entry N answers 1000 + N, so a contract check can tell from the result which host entry was
// reached.
void scriptVersion1 (Interface& i)
{
    // The float*, int32_t* and other type lists must match the entry's parameters so the scripted
    // call reads its arguments correctly.
    i.Answer<3> (1003)
     .Answer<4, float*> (1004)
     .Answer<5, int32_t*> (1005)
     .Answer<6, int32_t*> (1006);

    i.Answer<7> (1007).Answer<8> (1008).Answer<9> (1009)
     .Answer<10, int32_t> (1010)
     .Answer<11> (1011)
     .Answer<12, int32_t, const void*, uint32_t> (1012);

    i.Answer<13> (1013).Answer<14> (1014).Answer<15> (1015).Answer<16> (1016)
     .Answer<17> (1017).Answer<18> (1018).Answer<19> (1019);
}

void scriptVersion2 (Interface& i)
{
    // Each later version answers everything the earlier one does plus its own new entries; version
    // 2 adds entries 20 to 23 on top of version 1's 3 to 19.
    scriptVersion1 (i);
    i.Answer<20, int32_t, int32_t, int32_t> (1020)
     .Answer<21> (1021)
     .Answer<22, void**> (1022)
     .Answer<23> (1023);
}

void scriptVersion3 (Interface& i)
{
    scriptVersion2 (i);
    i.Answer<24> (1024)
     .Answer<25, bool*> (1025);
}

// The page-table versions are tested on their own below; the contract only sees their queries.
void scriptNothing (Interface&) {}

// The order matters: Operation rows refer to versions by index, so index 0 is v1 and index 2 is
// v3.
const std::vector<ProxyContract::Version> versions {
    { "controller v1", AAX::GuidFromText ("9D5E3E3D-52DC-5EFB-2018-DE1DE2E63F4E"), scriptVersion1 },
    { "controller v2", AAX::GuidFromText ("4C59AA0E-D7C0-4205-8B6C-32468D42D202"), scriptVersion2 },
    { "controller v3", AAX::GuidFromText ("DD6F168C-DA86-44F8-B864-D6CD221926E7"), scriptVersion3 },
    { "controller v4", AAX::GuidFromText ("2E9D35FB-BACC-4B2C-B5D7-C6E851F569BD"), scriptNothing },
    { "controller v5", AAX::GuidFromText ("06C6B83E-9D87-4938-8A38-F8E45B10A24A"), scriptNothing },
};

// Out-parameter targets for the operations below; only their addresses matter, which the log
// records as "ptr".
float sampleRate;
AAX_EStemFormat stemFormat;
AAX_CBoolean audioSuite;
void* hostPointer;
// Sixteen zero bytes, so SendPacket is expected to log its size as 16.
const char packet[16] = {};

using Controller = AAX_VController;

// Rows need not follow entry order: HostOpK calls entry 18 while the rows after it call 16 and 17.
// Operations of version 1 or 2 give -20009 without their version, and version-1 operations give
// -20004.
const std::vector<ProxyContract::Operation<Controller>> operations {
    { "HostOpA", 0, 3, "()", -20004, [] (Controller& c) { return c.HostOpA(); } },
    { "GetSampleRate", 0, 4, "(ptr)", -20004, [] (Controller& c) { return c.GetSampleRate (&sampleRate); } },
    { "GetInputStemFormat", 0, 5, "(ptr)", -20004, [] (Controller& c) { return c.GetInputStemFormat (&stemFormat); } },
    { "GetOutputStemFormat", 0, 6, "(ptr)", -20004, [] (Controller& c) { return c.GetOutputStemFormat (&stemFormat); } },
    { "HostOpB", 0, 7, "()", -20004, [] (Controller& c) { return c.HostOpB(); } },
    { "HostOpC", 0, 8, "()", -20004, [] (Controller& c) { return c.HostOpC(); } },
    { "HostOpD", 0, 9, "()", -20004, [] (Controller& c) { return c.HostOpD(); } },
    { "SetSignalLatency", 0, 10, "(64)", -20004, [] (Controller& c) { return c.SetSignalLatency (64); } },
    { "HostOpE", 0, 11, "()", -20004, [] (Controller& c) { return c.HostOpE(); } },
    { "SendPacket", 0, 12, "(3, ptr, 16)", -20004, [] (Controller& c) { return c.SendPacket (3, packet, sizeof (packet)); } },
    { "HostOpF", 1, 20, "(7, 0, 0)", -20009, [] (Controller& c) { return c.HostOpF (7); } },
    { "HostOpG", 1, 20, "(1, 2, 3)", -20009, [] (Controller& c) { return c.HostOpG (1, 2, 3); } },
    { "HostOpH", 0, 13, "()", -20004, [] (Controller& c) { return c.HostOpH(); } },
    { "HostOpI", 0, 14, "()", -20004, [] (Controller& c) { return c.HostOpI(); } },
    { "HostOpJ", 0, 15, "()", -20004, [] (Controller& c) { return c.HostOpJ(); } },
    { "HostOpK", 0, 18, "()", -20004, [] (Controller& c) { return c.HostOpK(); } },
    { "HostOpL", 0, 16, "()", -20004, [] (Controller& c) { return c.HostOpL(); } },
    { "HostOpM", 0, 17, "()", -20004, [] (Controller& c) { return c.HostOpM(); } },
    { "HostOpN", 0, 19, "()", -20004, [] (Controller& c) { return c.HostOpN(); } },
    { "HostOpO", 1, 21, "()", -20009, [] (Controller& c) { return c.HostOpO(); } },
    { "HostOpP", 1, 22, "(ptr)", -20009, [] (Controller& c) { return c.HostOpP (&hostPointer); } },
    { "HostOpQ", 1, 23, "()", -20009, [] (Controller& c) { return c.HostOpQ(); } },
    { "HostOpR", 2, 24, "()", -20009, [] (Controller& c) { return c.HostOpR(); } },
    { "GetIsAudioSuite", 2, 25, "(ptr)", -20009, [] (Controller& c) { return c.GetIsAudioSuite (&audioSuite); } },
};

TEST (AAX_VController, WithoutAHostEveryOperationAnswersItsFixedResultAndMakesNoPageTable)
{
    // With no host at all, each row's lambda must return the row's fixed result.
    ProxyContract::CheckWithoutHost (operations);

    AAX_VController controller (nullptr);
    // With no host object, each page-table request returns null rather than a proxy.
    EXPECT_EQ (controller.ObtainPageTable1 (1, 2, 3, 4, 5), nullptr);
    EXPECT_EQ (controller.ObtainPageTable2 (1, 2, 3, 4), nullptr);
    EXPECT_EQ (controller.ObtainPageTable3 (1, 2, 3, 4, 5, 6, 7), nullptr);
    EXPECT_EQ (controller.ObtainPageTable4 (1, 2, 3, 4, 5), nullptr);

    // The out pointer starts non-null so that the check below shows CreateEmptyPageTable clears it
    // instead of leaving it untouched.
    int placeholder = 0;
    IACFUnknown* table = reinterpret_cast<IACFUnknown*> (&placeholder);
    controller.CreateEmptyPageTable (&table);
    EXPECT_EQ (table, nullptr);
}

TEST (AAX_VController, EachOperationReachesOnlyTheVersionThatIntroducedIt)
{
    // Grants each combination of versions and expects every operation to reach the host only when
    // its own version is among them.
    ProxyContract::CheckEveryGrant (versions, operations);
}

TEST (AAX_VController, HostOpPWithoutVersion2ClearsItsOutPointer)
{
    AAX_VController controller (nullptr);
    // As above, a non-null start value proves HostOpP writes null into the out pointer when
    // version 2 is absent.
    int placeholder = 0;
    void* out = &placeholder;

    EXPECT_EQ (controller.HostOpP (&out), -20009);
    EXPECT_EQ (out, nullptr);
}

TEST (AAX_VController, GetIsAudioSuiteWithoutVersion3AnswersNotAudioSuite)
{
    AAX_VController controller (nullptr);
    // Starts true so the check shows the flag is set to false, not merely left alone.
    AAX_CBoolean flag = true;

    EXPECT_EQ (controller.GetIsAudioSuite (&flag), -20009);
    EXPECT_FALSE (flag);
}

//==============================================================================
/** A host granting controller versions 4 and 5 and, on request, the factory that makes the
    empty page tables the requests fill.
*/
struct PageTableHost
{
    // Only versions 4 and 5 are granted, so the controller reaches none of the older operations.
    // The table object grants both page-table versions, and the proxy later takes a reference to
    // each.
    explicit PageTableHost (bool withFactory)
    {
        version4 = &object.Grant (versions[3].iid, "controller v4");
        version5 = &object.Grant (versions[4].iid, "controller v5");
        table.Grant (pageTableV1, "table v1");
        table.Grant (pageTableV2, "table v2");

        if (withFactory)
            object.GrantFactory (factoryId);

        // The table object is offered under the empty-page-table class, whether or not the factory
        // is granted.
        object.Offer (emptyPageTableClass, table);
    }

    /** Scripts the four request entries to answer the result, remembering the table passed. */
    void AnswerRequests (int32_t result)
    {
        // The last argument of each request entry is the table being filled; it is recorded in
        // passed, so tests can compare it with the table object's granted pointer, or with null.
        version4->On<3> ([this, result] (int32_t, int32_t, int32_t, int32_t, int32_t, IACFUnknown* t) { passed = t; return result; })
                 .On<4> ([this, result] (intptr_t, intptr_t, int32_t, int32_t, IACFUnknown* t) { passed = t; return result; });
        version5->On<3> ([this, result] (int32_t, int32_t, int32_t, int32_t, int32_t, IACFUnknown* t) { passed = t; return result; })
                 .On<4> ([this, result] (intptr_t, intptr_t, int32_t, int32_t, IACFUnknown* t) { passed = t; return result; })
                 .On<5> ([this, result] (intptr_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, IACFUnknown* t) { passed = t; return result; })
                 .On<6> ([this, result] (intptr_t, int32_t, intptr_t, int32_t, int32_t, IACFUnknown* t) { passed = t; return result; });
    }

    ScriptedAax::Host host;
    ScriptedAax::Object& object = host.AddObject ("host");
    ScriptedAax::Object& table = host.AddObject ("table");
    Interface* version4 = nullptr;
    Interface* version5 = nullptr;
    // Holds the last table pointer seen by a request entry; tests preset it to a non-null value
    // when they expect the host to receive null.
    IACFUnknown* passed = nullptr;
};

using Request = std::function<AAX_IPageTable* (AAX_VController&)>;

// Each pair holds the log text the request must produce and the call that makes it.
// ObtainPageTable2's first argument is logged as -1, unchanged, because entry 4 takes it as
// intptr_t.
const std::vector<std::pair<std::string, Request>> requests {
    { "controller v4 #3(1, 2, 3, 4, 5, ptr)", [] (AAX_VController& c) { return c.ObtainPageTable1 (1, 2, 3, 4, 5); } },
    { "controller v4 #4(-1, 2, 3, 4, ptr)", [] (AAX_VController& c) { return c.ObtainPageTable2 (-1, 2, 3, 4); } },
    { "controller v5 #5(1, 2, 3, 4, 5, 6, 7, ptr)", [] (AAX_VController& c) { return c.ObtainPageTable3 (1, 2, 3, 4, 5, 6, 7); } },
    { "controller v5 #6(1, 2, 3, 4, 5, ptr)", [] (AAX_VController& c) { return c.ObtainPageTable4 (1, 2, 3, 4, 5); } },
};

TEST (AAX_VController, PageTableRequestsWrapTheFilledEmptyTableInANewProxy)
{
    for (const auto& [expectedCall, request] : requests)
    {
        // Each request runs against a fresh host, so reference counts and log contents never carry
        // over between iterations.
        SCOPED_TRACE (expectedCall);
        PageTableHost host (true);
        host.AnswerRequests (0);

        auto controller = std::make_unique<AAX_VController> (host.object.Unknown());
        // Clearing after construction leaves only the request's own host calls in the log.
        host.host.log.Clear();

        std::unique_ptr<AAX_IPageTable> pageTable (request (*controller));
        ASSERT_NE (pageTable, nullptr);
        // The host receives the table's version-2 interface, the one the factory was asked for,
        // not version 1.
        EXPECT_EQ (host.passed, static_cast<IACFUnknown*> (host.table.Granted (pageTableV2).Pointer()));

        // Two calls in this order: the factory creates the empty table (class id, null, requested
        // version, out pointer), then the request entry receives it.
        const std::vector<std::string> expected {
            "host factory #3(" + ScriptedAax::GuidText (emptyPageTableClass) + ", null, " + ScriptedAax::GuidText (pageTableV2) + ", ptr)",
            expectedCall };
        EXPECT_EQ (host.host.log.Texts(), expected);

        // The proxy holds the table's two versions; the controller kept nothing of it.
        EXPECT_EQ (host.table.References(), 2);
        pageTable.reset();
        EXPECT_EQ (host.table.References(), 0);

        controller.reset();
        // After the controller is destroyed, no reference to any host object is left.
        EXPECT_EQ (host.host.References(), 0);
    }
}

TEST (AAX_VController, AFailedRequestReleasesTheEmptyTableOnceAndGivesNull)
{
    PageTableHost host (true);
    // Each request entry now returns -20001 instead of 0, so the request is treated as failed.
    host.AnswerRequests (-20001);
    AAX_VController controller (host.object.Unknown());
    host.host.log.Clear();

    EXPECT_EQ (controller.ObtainPageTable1 (1, 2, 3, 4, 5), nullptr);
    // The empty table made for the failed request is not leaked: its reference count returns to 0.
    EXPECT_EQ (host.table.References(), 0);

    std::vector<std::string> tableReleases;

    // Texts(true) includes Release calls. The rfind(text, 0) == 0 test keeps only entries starting
    // with "table", so the controller's other releases are filtered out.
    for (const auto& text : host.host.log.Texts (true))
        if (text.rfind ("table", 0) == 0)
            tableReleases.push_back (text);

    // Exactly one release of the version-2 table: it is given back once, not twice.
    EXPECT_EQ (tableReleases, std::vector<std::string> { "table v2 Release" });
}

TEST (AAX_VController, WithoutTheFactoryTheControllerWorksButMakesNoPageTable)
{
    PageTableHost host (false);
    host.AnswerRequests (0);
    // Version 1 is granted as well, with entry 10 answering 0, so a plain operation can show that
    // the controller still works without the factory.
    host.object.Grant (versions[0].iid, "controller v1").Answer<10, int32_t> (0);

    AAX_VController controller (host.object.Unknown());

    // Requests still reach the host, with no table to fill.
    for (const auto& [expectedCall, request] : requests)
    {
        // A non-null value that the request entry must overwrite with null.
        host.passed = reinterpret_cast<IACFUnknown*> (&host);
        EXPECT_EQ (request (controller), nullptr) << expectedCall;
        EXPECT_EQ (host.passed, nullptr) << expectedCall;
    }

    // 0 rather than -20004 shows this call reached the granted version 1.
    EXPECT_EQ (controller.SetSignalLatency (32), 0);

    IACFUnknown* table = nullptr;
    controller.CreateEmptyPageTable (&table);
    EXPECT_EQ (table, nullptr);
}

TEST (AAX_VController, AFailedEmptyTableIsGivenBackAndTheRequestGetsNone)
{
    PageTableHost host (true);
    host.AnswerRequests (0);
    // Offering the class again, now with result -20012, makes the factory report failure while
    // still handing out the table.
    host.object.Offer (emptyPageTableClass, host.table, -20012);   // the host fails, yet hands a table out

    AAX_VController controller (host.object.Unknown());

    IACFUnknown* table = nullptr;
    controller.CreateEmptyPageTable (&table);
    EXPECT_EQ (table, nullptr);
    // The table the failed factory handed out is released: no reference to it remains.
    EXPECT_EQ (host.table.References(), 0);

    host.passed = reinterpret_cast<IACFUnknown*> (&host);
    // The request still reaches the host, but with a null table, and it returns null.
    EXPECT_EQ (controller.ObtainPageTable1 (1, 2, 3, 4, 5), nullptr);
    EXPECT_EQ (host.passed, nullptr);
    EXPECT_EQ (host.table.References(), 0);
}

TEST (AAX_VController, DestructionGivesBackTheFactoryFirstThenTheVersionsNewestFirst)
{
    ScriptedAax::Host host;
    auto& object = host.AddObject ("host");

    for (const auto& version : versions)
        object.Grant (version.iid, version.name);

    object.GrantFactory (factoryId);

    auto controller = std::make_unique<AAX_VController> (object.Unknown());
    // Six references: one for each of the five controller versions, plus one for the factory.
    EXPECT_EQ (object.References(), 6);

    host.log.Clear();
    controller.reset();

    EXPECT_EQ (object.References(), 0);
    // The factory is released first, then the versions from v5 down to v1.
    EXPECT_EQ (host.log.Texts (true), (std::vector<std::string> { "host factory Release",
                                                                   "controller v5 Release", "controller v4 Release",
                                                                   "controller v3 Release", "controller v2 Release",
                                                                   "controller v1 Release" }));
}
} // namespace
