/*
 * Drives the module's exported entry points against a scripted host. The exports source is
 * compiled into this file, which supplies the GetEffectDescriptions it calls; each test sets that
 * describer's behaviour through a shared function object, and a counter records how often it was
 * called. The tests cover the version and the refused factories, start-up and shut-down of the
 * host services, the unload check, and registration, both when it succeeds and when each kind of
 * failure becomes a result code and a trace. TearDown resets the describer and the counter and
 * shuts down, so no test inherits another's host services.
 */
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

// The module's entry points, compiled here with a describer the tests script.
#include <AAX_Exports.cpp>

#include <AAX_Assert.h>
#include <AAX_Exception.h>
#include <AAX_ICollection.h>

#include "RecordingHostServices.h"
#include "support/ScriptedAaxHost.h"
#include "support/ScriptedAaxIds.h"

namespace
{
/** What the describer does in the current test; by default it succeeds without describing. */
std::function<AAX_Result (AAX_ICollection*)> describe;
// Counts describer calls, so a test can show whether registration reached the describer.
int descriptions = 0;
} // namespace

AAX_Result GetEffectDescriptions (AAX_ICollection* collection);
AAX_Result GetEffectDescriptions (AAX_ICollection* collection)
{
    ++descriptions;
    // With no script set, the describer succeeds without touching the collection.
    return describe != nullptr ? describe (collection) : AAX_SUCCESS;
}

namespace
{
namespace Ids = ScriptedAax::Ids;

// The catch-all result that start-up answers when an exception escapes it. It is typed int32_t to
// match the entry points' return.
constexpr auto unexpected = static_cast<int32_t> (0x8000FFFF);

class AAX_Exports  : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Resetting the shared state here keeps one test's describer, counter or services from
        // reaching the next. Shut-down also succeeds when nothing was started.
        describe = nullptr;
        descriptions = 0;
        ACFShutdown (nullptr);
    }
};

TEST_F (AAX_Exports, TheSdkVersionAndTheRefusedFactoriesAreWrittenOnlyThroughRealPointers)
{
    uint64_t version = 0;
    EXPECT_EQ (ACFGetSDKVersion (&version), 0);
    // Pins the exact value that ACFGetSDKVersion reports.
    EXPECT_EQ (version, 0x00000204013449E0ull);

    // The out pointers start non-null, so the test can see each entry point overwrite them with
    // null.
    int standIn = 0;
    void* factory = &standIn;
    void* component = &standIn;
    // -20009 is AAX_ERROR_UNIMPLEMENTED: no class factory is provided, yet the out value is still
    // cleared.
    EXPECT_EQ (ACFGetClassFactory (nullptr, Ids::factory, Ids::factory, &factory), -20009);
    EXPECT_EQ (factory, nullptr);
    // Registering a component succeeds but hands back no component.
    EXPECT_EQ (ACFRegisterComponent (nullptr, Ids::factory, &component), 0);
    EXPECT_EQ (component, nullptr);

    // A null out pointer is an error, not a write through null.
    EXPECT_EQ (ACFGetSDKVersion (nullptr), -20044);
    // -20044 is AAX_ERROR_NULL_ARGUMENT, answered by each entry point given a null out pointer.
    EXPECT_EQ (ACFGetClassFactory (nullptr, Ids::factory, Ids::factory, nullptr), -20044);
    EXPECT_EQ (ACFRegisterComponent (nullptr, Ids::factory, nullptr), -20044);
    EXPECT_EQ (ACFRegisterPlugin (nullptr, nullptr), -20044);
    // None of these paths reaches the describer.
    EXPECT_EQ (descriptions, 0);
}

TEST_F (AAX_Exports, StartUpBuildsTheHostServicesOnceAndShutDownGivesThemBackOnce)
{
    ScriptedAax::Host host;
    auto& root = host.AddObject ("root");
    auto& services = host.AddObject ("services");
    root.GrantFactory (Ids::factory);
    root.Offer (Ids::servicesClass, services);
    // Entry 4 of the services interface is scripted to answer 0.
    services.Grant (Ids::servicesV1, "services v1").Answer<4, int32_t, const char*> (0);

    EXPECT_EQ (ACFStartup (nullptr), 0);
    // A null context is accepted and leaves no host services behind.
    EXPECT_EQ (AAX::hostServices, nullptr);

    EXPECT_EQ (ACFStartup (root.Unknown()), 0);
    auto* const first = AAX::hostServices;
    ASSERT_NE (first, nullptr);
    // A second start-up keeps the existing services instead of building new ones, so the services
    // object holds exactly one reference.
    EXPECT_EQ (ACFStartup (root.Unknown()), 0);
    EXPECT_EQ (AAX::hostServices, first);
    EXPECT_EQ (services.References(), 1);

    EXPECT_EQ (ACFShutdown (nullptr), 0);
    EXPECT_EQ (AAX::hostServices, nullptr);
    // A second shut-down has nothing to release and still succeeds. The host's count of zero shows
    // that every reference taken was given back.
    EXPECT_EQ (ACFShutdown (nullptr), 0);
    EXPECT_EQ (host.References(), 0);
}

TEST_F (AAX_Exports, AStartUpThatThrowsAnswersTheCatchAllAndMayBeTriedAgain)
{
    ScriptedAax::Host host;
    auto& root = host.AddObject ("root");
    // A null factory makes start-up throw. Start-up catches the exception, answers the catch-all
    // code and keeps no services, so a later attempt with a real factory succeeds.
    root.AnswerNull (Ids::factory);

    EXPECT_EQ (ACFStartup (root.Unknown()), unexpected);
    EXPECT_EQ (AAX::hostServices, nullptr);

    root.GrantFactory (Ids::factory);
    EXPECT_EQ (ACFStartup (root.Unknown()), 0);
    EXPECT_NE (AAX::hostServices, nullptr);
}

TEST_F (AAX_Exports, CanUnloadOnlyWithoutLiveObjects)
{
    ASSERT_EQ (ACFCanUnloadNow (nullptr), 0);

    {
        // Any live CACFUnknown-derived object makes the unload check answer 1. The object's
        // destruction at the end of the block brings the answer back to 0.
        struct LiveObject  : CACFUnknown {};
        LiveObject object;
        EXPECT_EQ (ACFCanUnloadNow (nullptr), 1);
    }

    EXPECT_EQ (ACFCanUnloadNow (nullptr), 0);
}

//==============================================================================
/** The definition object a host passes to the registration, with a collection whose plug-in
    definition the host gets back.
*/
struct RegistrationHost
{
    ScriptedAax::Host host;
    // Members are initialised in declaration order, so host exists before these objects are added
    // to it.
    ScriptedAax::Object& definition = host.AddObject ("definition");
    ScriptedAax::Object& collection = host.AddObject ("collection");

    RegistrationHost()
    {
        definition.GrantFactory (Ids::factory);
        definition.Offer (Ids::collectionClass, collection);
        // Entry 8 of the collection takes one string and answers 0; the registration test shows
        // the describer's manufacturer name arriving there.
        collection.Grant (Ids::collectionV1, "collection v1").Answer<8, const char*> (0);
        collection.Grant (Ids::pluginDefinition, "plug-in definition");
    }
};

TEST_F (AAX_Exports, RegistrationHandsTheHostThePluginDefinitionAndKeepsNothingElse)
{
    RegistrationHost h;
    describe = [] (AAX_ICollection* collection) { return collection->SetManufacturerName ("KARVO-AUDIO"); };

    IACFUnknown* pluginDefinition = nullptr;
    EXPECT_EQ (ACFRegisterPlugin (h.definition.Unknown(), &pluginDefinition), 0);

    // The definition handed back is the same interface the collection granted for the plug-in
    // definition.
    EXPECT_EQ (pluginDefinition, h.collection.Granted (Ids::pluginDefinition).Pointer());
    EXPECT_EQ (h.host.log.Texts(), (std::vector<std::string> {
                                       "definition factory #3(" + ScriptedAax::GuidText (Ids::collectionClass) + ", null, "
                                           + ScriptedAax::GuidText (Ids::collectionV1) + ", ptr)",
                                       "collection v1 #8(KARVO-AUDIO)" }));

    // The host holds the definition; every reference the registration took went back.
    EXPECT_EQ (h.collection.References(), 1);
    // The collection keeps only the reference the host holds, and the definition object keeps
    // none.
    EXPECT_EQ (h.definition.References(), 0);
}

TEST_F (AAX_Exports, EveryFailureOfTheRegistrationBecomesAResultCodeWithItsTraces)
{
    struct Row
    {
        const char* name;
        std::function<AAX_Result (AAX_ICollection*)> describer;
        bool collectionHasDefinition;
        AAX_Result result;
        std::vector<std::string> traces;
    };

    // Traces are compared as "priority text". This prefix is the catch trace's priority in decimal
    // followed by its fixed wording.
    const std::string caught = "134217728 AAXRegisterPlugin exception caught: ";
    const Row rows[] {
        { "describer fails", [] (AAX_ICollection*) { return AAX_ERROR_NULL_OBJECT; }, true, -20004,
          { "67108864 AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)", caught + "AAX_ERROR_NULL_OBJECT (-20004)" } },
        { "standard exception", [] (AAX_ICollection*) -> AAX_Result { throw std::runtime_error ("out of luck"); }, true, -20042,
          { caught + "out of luck" } },
        { "library exception", [] (AAX_ICollection*) -> AAX_Result { throw AAX::Exception::Any ("lost", "Describe", "12"); }, true, -20042,
          { caught + "lost func:Describe line:12" } },
        { "anything else", [] (AAX_ICollection*) -> AAX_Result { throw 7; }, true, -20042,
          { caught + "unknown" } },
        { "no plug-in definition", [] (AAX_ICollection*) { return AAX_SUCCESS; }, false, -20004,
          { "67108864 AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)", caught + "AAX_ERROR_NULL_OBJECT (-20004)" } },
    };

    for (const auto& row : rows)
    {
        RegistrationHost h;

        // With this interface refused, the collection cannot give its definition. Registration
        // then reports -20004 through the same checked-result path as a failing describer.
        if (! row.collectionHasDefinition)
            h.collection.Refuse (Ids::pluginDefinition);

        describe = row.describer;
        RecordingHostServices services;

        int standIn = 0;
        // A non-null start value lets the test confirm that every failure path clears the out
        // pointer.
        auto* pluginDefinition = reinterpret_cast<IACFUnknown*> (&standIn);
        EXPECT_EQ (ACFRegisterPlugin (h.definition.Unknown(), &pluginDefinition), row.result) << row.name;
        EXPECT_EQ (pluginDefinition, nullptr) << row.name;
        // Whatever the failure, every reference the registration took is released.
        EXPECT_EQ (h.host.References(), 0) << row.name;

        std::vector<std::string> traces;

        for (const auto& trace : services.traces)
            traces.push_back (std::to_string (trace.priority) + " " + trace.text);

        EXPECT_EQ (traces, row.traces) << row.name;
    }
}

TEST_F (AAX_Exports, AFactoryGrantedAsNullDuringRegistrationIsCaughtByTheRegistration)
{
    ScriptedAax::Host host;
    auto& definition = host.AddObject ("definition");
    definition.AnswerNull (Ids::factory);

    IACFUnknown* pluginDefinition = nullptr;
    // -20042 is AAX_ERROR_UNKNOWN_EXCEPTION: the null factory fails registration before the
    // describer is ever called.
    EXPECT_EQ (ACFRegisterPlugin (definition.Unknown(), &pluginDefinition), -20042);
    EXPECT_EQ (pluginDefinition, nullptr);
    EXPECT_EQ (descriptions, 0);
    EXPECT_EQ (host.References(), 0);
}
} // namespace
