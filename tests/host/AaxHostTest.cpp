#include <gtest/gtest.h>

#include <memory>

#include "support/AaxModuleHost.h"

/*  The built Vellomaric.aaxdll, loaded and driven as an AAX host drives it: start-up, the SDK
    version, registration with the description the module gives, unloading and shut-down,
    through scripted host objects only.
*/
namespace
{
using ScriptedAax::RegistrationHost;

constexpr auto unexpected = static_cast<int32_t> (0x8000FFFF);

/** Four bytes, most significant first, as the module's identity codes are made. */
constexpr int32_t FourCharacters (const char (&text)[5])
{
    return static_cast<int32_t> ((static_cast<uint32_t> (static_cast<unsigned char> (text[0])) << 24)
                                 | (static_cast<uint32_t> (static_cast<unsigned char> (text[1])) << 16)
                                 | (static_cast<uint32_t> (static_cast<unsigned char> (text[2])) << 8)
                                 | static_cast<uint32_t> (static_cast<unsigned char> (text[3])));
}

/** Loads the module for each test and starts it with a host's services; shuts it down after. */
class AaxModuleHost  : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module = std::make_unique<ScriptedAax::LoadedModule> (VELLOMARIC_AAX_BINARY);
        ASSERT_EQ (module->Startup (services.root.Unknown()), 0);
    }

    void TearDown() override
    {
        EXPECT_EQ (module->Shutdown (nullptr), 0);
        EXPECT_EQ (services.host.References(), 0);
        module.reset();
    }

    /** Registers the module with the host; the registration's result. */
    int32_t Register (RegistrationHost& host)
    {
        pluginDefinition = nullptr;
        return module->RegisterPlugin (host.Definition(), &pluginDefinition);
    }

    ScriptedAax::ServicesHost services;
    std::unique_ptr<ScriptedAax::LoadedModule> module;
    IACFUnknown* pluginDefinition = nullptr;
};

TEST_F (AaxModuleHost, ReportsItsSdkVersionAndOffersNoFactoryOrComponent)
{
    uint64_t version = 0;
    EXPECT_EQ (module->GetSDKVersion (&version), 0);
    EXPECT_EQ (version, 0x00000204013449E0ull);

    int standIn = 0;
    void* out = &standIn;
    EXPECT_EQ (module->GetClassFactory (nullptr, ScriptedAax::Ids::factory, ScriptedAax::Ids::factory, &out), -20009);
    EXPECT_EQ (out, nullptr);
    out = &standIn;
    EXPECT_EQ (module->RegisterComponent (nullptr, ScriptedAax::Ids::factory, &out), 0);
    EXPECT_EQ (out, nullptr);

    EXPECT_EQ (module->CanUnloadNow (nullptr), 0);
}

TEST_F (AaxModuleHost, DescribesTheEffectWithAMonoAndAStereoComponent)
{
    RegistrationHost host;
    ASSERT_EQ (Register (host), 0);
    const auto& d = host.description;

    EXPECT_EQ (d.effectIds, std::vector<std::string> { "example.karvo-audio.Vellomaric" });
    EXPECT_EQ (d.names, std::vector<std::string> { "Vellomaric" });
    EXPECT_EQ (d.categories, std::vector<uint32_t> { 2 });
    EXPECT_EQ (d.vendors, std::vector<std::string> { "KARVO-AUDIO" });
    EXPECT_EQ (d.packageNames, (std::vector<std::string> { "Vellomaric", "Vellomaric" }));
    EXPECT_EQ (d.packageVersions, std::vector<uint32_t> { 0x10006 });

    // The GUI's and the effect's creation routines, two distinct procedures.
    ASSERT_EQ (d.procedures.size(), 2u);
    EXPECT_NE (d.procedures.at (1), nullptr);
    EXPECT_NE (d.procedures.at (0), nullptr);
    EXPECT_NE (d.procedures.at (0), d.procedures.at (1));

    ASSERT_EQ (d.components.size(), 2u);

    struct Expected
    {
        const char* name;
        int32_t stemFormat;
        int32_t layoutIndex;   // in the framework's list of formats: mono 1, stereo 2
    };

    const Expected expected[] { { "mono", RegistrationHost::stemMono, 1 }, { "stereo", RegistrationHost::stemStereo, 2 } };

    for (size_t i = 0; i < 2; ++i)
    {
        const auto& component = d.components[i];
        const auto& e = expected[i];
        const auto layouts = 256 * e.layoutIndex + e.layoutIndex;

        EXPECT_EQ (component.properties.at (51), e.stemFormat) << e.name;
        EXPECT_EQ (component.properties.at (52), e.stemFormat) << e.name;
        EXPECT_EQ (component.properties.at (10), FourCharacters ("Manu")) << e.name;
        EXPECT_EQ (component.properties.at (11), FourCharacters ("Jpez")) << e.name;
        EXPECT_EQ (component.properties.at (13), FourCharacters ("jcaa") + layouts) << e.name;
        EXPECT_EQ (component.properties.at (14), FourCharacters ("jyaa") + layouts) << e.name;

        ASSERT_EQ (component.midiNodes.size(), 1u) << e.name;
        EXPECT_EQ (component.midiNodes[0].name, "Vellomaric") << e.name;
        EXPECT_EQ (component.midiNodes[0].channelMask, 0xFFFFu) << e.name;

        // One native audio callback serves both components.
        EXPECT_NE (component.processProc, nullptr) << e.name;
        EXPECT_EQ (component.processProc, d.components[0].processProc) << e.name;
    }

    // The host keeps the plug-in definition; every other reference came back.
    EXPECT_EQ (pluginDefinition, host.PluginDefinition());
    EXPECT_EQ (host.host.References(), 1);
    EXPECT_EQ (module->CanUnloadNow (nullptr), 0);
    EXPECT_TRUE (services.traces.empty());
}

TEST_F (AaxModuleHost, LeavesOutAStemFormatTheHostMarksNotAvailable)
{
    RegistrationHost host;
    host.unavailableStemFormats = { RegistrationHost::stemMono };
    ASSERT_EQ (Register (host), 0);

    ASSERT_EQ (host.description.components.size(), 1u);
    EXPECT_EQ (host.description.components[0].properties.at (51), RegistrationHost::stemStereo);
}

TEST_F (AaxModuleHost, ACollectionWithoutAPluginDefinitionFailsTheRegistration)
{
    RegistrationHost host;
    host.collectionHasPluginDefinition = false;

    EXPECT_EQ (Register (host), -20004);
    EXPECT_EQ (pluginDefinition, nullptr);
    EXPECT_EQ (host.host.References(), 0);
    EXPECT_EQ (services.traces, (std::vector<std::string> {
                                    "67108864 AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)",
                                    "134217728 AAXRegisterPlugin exception caught: AAX_ERROR_NULL_OBJECT (-20004)" }));
}

TEST_F (AaxModuleHost, AHostThatGrantsNoFactoryObjectFailsTheRegistrationBeforeAnythingIsDescribed)
{
    RegistrationHost host;
    host.definition.AnswerNull (ScriptedAax::Ids::factory);

    EXPECT_EQ (Register (host), -20042);
    EXPECT_EQ (pluginDefinition, nullptr);
    EXPECT_TRUE (host.description.names.empty());
    EXPECT_EQ (host.host.References(), 0);
    EXPECT_EQ (services.traces, std::vector<std::string> { "134217728 AAXRegisterPlugin exception caught: unknown" });
}

TEST_F (AaxModuleHost, AnEffectMadeThroughItsCreationRoutineKeepsTheModuleLoaded)
{
    RegistrationHost host;
    ASSERT_EQ (Register (host), 0);

    using Create = IACFUnknown* (*)();
    auto* const effect = reinterpret_cast<Create> (host.description.procedures.at (0))();
    ASSERT_NE (effect, nullptr);

    EXPECT_EQ (effect->AddRef(), 1u);
    EXPECT_EQ (module->CanUnloadNow (nullptr), 1);
    EXPECT_EQ (effect->Release(), 0u);
    EXPECT_EQ (module->CanUnloadNow (nullptr), 0);
}

TEST (AaxModuleStartUp, AStartUpThatFailsAnswersTheCatchAllAndMayBeTriedAgain)
{
    ScriptedAax::LoadedModule module (VELLOMARIC_AAX_BINARY);
    ScriptedAax::ServicesHost services;
    services.root.AnswerNull (ScriptedAax::Ids::factory);

    EXPECT_EQ (module.Startup (services.root.Unknown()), unexpected);

    services.root.GrantFactory (ScriptedAax::Ids::factory);
    EXPECT_EQ (module.Startup (services.root.Unknown()), 0);
    EXPECT_EQ (services.services.References(), 2);

    EXPECT_EQ (module.Shutdown (nullptr), 0);
    EXPECT_EQ (module.Shutdown (nullptr), 0);
    EXPECT_EQ (services.host.References(), 0);
}
} // namespace
