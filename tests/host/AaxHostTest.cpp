/*
 * Loads the built module and drives it through scripted host objects as an AAX host would:
 * start-up, version and factory queries, registration, effect creation, block processing, state
 * restore and shut-down. The AaxModuleHost fixture starts the module before each test; its
 * TearDown shuts it down and expects the services host to hold no references. Tests register
 * through a RegistrationHost and check the description it captured. AttachedEffect makes one
 * instance, builds the algorithm context its component describes from host-owned buffers, and
 * calls the native process procedure. AttachedEffectCase adds registration and attachment to the
 * fixture for table-driven tests that call parameter entries with null answer places or null
 * identifiers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "AaxEffectHost.h"
#include "support/AaxModuleHost.h"
#include "support/HostileStateBlocks.h"

/*  The built Vellomaric.aaxdll, loaded and driven as an AAX host drives it: start-up, the SDK
    version, registration with the description the module gives, unloading and shut-down,
    through scripted host objects only.
*/
namespace
{
using ScriptedAax::RegistrationHost;

// The catch-all result a failed start-up answers, held as a signed 32-bit value so it compares
// directly with the module's results.
constexpr auto unexpected = static_cast<int32_t> (0x8000FFFF);

/** Four bytes, most significant first, as the module's identity codes are made. */
constexpr int32_t FourCharacters (const char (&text)[5])
{
    // Packs the characters most significant first: "Manu" gives 'M' << 24 | 'a' << 16 | 'n' << 8 |
    // 'u'. Each character passes through unsigned char so a byte above 0x7f cannot sign-extend
    // into the higher bits.
    return static_cast<int32_t> ((static_cast<uint32_t> (static_cast<unsigned char> (text[0])) << 24)
                                 | (static_cast<uint32_t> (static_cast<unsigned char> (text[1])) << 16)
                                 | (static_cast<uint32_t> (static_cast<unsigned char> (text[2])) << 8)
                                 | static_cast<uint32_t> (static_cast<unsigned char> (text[3])));
}

/** Loads the module for each test and starts it with a host's services; shuts it down after. */
class AaxModuleHost  : public ::testing::Test
{
protected:
    // The module is created before the assertion, so TearDown can still call Shutdown on it when
    // start-up fails and the test body is skipped.
    void SetUp() override
    {
        module = std::make_unique<ScriptedAax::LoadedModule> (VELLOMARIC_AAX_BINARY);
        // Start-up gets the root of the scripted services; a non-zero answer is fatal for the
        // test.
        ASSERT_EQ (module->Startup (services.root.Unknown()), 0);
    }

    void TearDown() override
    {
        // Shutdown comes first so that references the module held until then have been given back
        // before the count is checked.
        EXPECT_EQ (module->Shutdown (nullptr), 0);
        EXPECT_EQ (services.host.References(), 0);
        module.reset();
    }

    /** Registers the module with the host; the registration's result. */
    int32_t Register (RegistrationHost& host)
    {
        // Cleared first so a failed registration can be seen to leave the out-pointer null rather
        // than holding an earlier value.
        pluginDefinition = nullptr;
        return module->RegisterPlugin (host.Definition(), &pluginDefinition);
    }

    // Declared before module, so module is destroyed first and services outlive every call into
    // it.
    ScriptedAax::ServicesHost services;
    std::unique_ptr<ScriptedAax::LoadedModule> module;
    IACFUnknown* pluginDefinition = nullptr;
};

TEST_F (AaxModuleHost, ReportsItsSdkVersionAndOffersNoFactoryOrComponent)
{
    uint64_t version = 0;
    EXPECT_EQ (module->GetSDKVersion (&version), 0);
    // The exact 64-bit version value the module reports, compared whole.
    EXPECT_EQ (version, 0x00000204013449E0ull);

    int standIn = 0;
    // out starts non-null so the test can tell the module writes null into it rather than leaving
    // it untouched.
    void* out = &standIn;
    // No class factory is offered: the module answers -20009 and clears out.
    EXPECT_EQ (module->GetClassFactory (nullptr, ScriptedAax::Ids::factory, ScriptedAax::Ids::factory, &out), -20009);
    EXPECT_EQ (out, nullptr);
    out = &standIn;
    // Component registration succeeds but still hands back no object.
    EXPECT_EQ (module->RegisterComponent (nullptr, ScriptedAax::Ids::factory, &out), 0);
    EXPECT_EQ (out, nullptr);

    EXPECT_EQ (module->CanUnloadNow (nullptr), 0);
}

TEST_F (AaxModuleHost, DescribesTheEffectWithAMonoAndAStereoComponent)
{
    RegistrationHost host;
    ASSERT_EQ (Register (host), 0);
    const auto& d = host.description;

    // Each vector collects every value of that kind the module registered, so these checks also
    // prove there was exactly one of each.
    EXPECT_EQ (d.effectIds, std::vector<std::string> { "example.karvo-audio.Vellomaric" });
    EXPECT_EQ (d.names, std::vector<std::string> { "Vellomaric" });
    EXPECT_EQ (d.categories, std::vector<uint32_t> { 2 });
    EXPECT_EQ (d.vendors, std::vector<std::string> { "KARVO-AUDIO" });
    EXPECT_EQ (d.packageNames, (std::vector<std::string> { "Vellomaric", "Vellomaric" }));
    EXPECT_EQ (d.packageVersions, std::vector<uint32_t> { 0x10006 });

    // The GUI's and the effect's creation routines, two distinct procedures.
    ASSERT_EQ (d.procedures.size(), 2u);
    // Procedure 0 is the effect's creation routine, as the later tests call it; the two must be
    // distinct non-null procedures.
    EXPECT_NE (d.procedures.at (1), nullptr);
    EXPECT_NE (d.procedures.at (0), nullptr);
    EXPECT_NE (d.procedures.at (0), d.procedures.at (1));

    ASSERT_EQ (d.components.size(), 2u);

    struct Expected
    {
        const char* name;
        int32_t stemFormat;
        // The layout index is added into the four-character codes of properties 13 and 14 below.
        int32_t layoutIndex;   // in the framework's list of formats: mono 1, stereo 2
    };

    const Expected expected[] { { "mono", RegistrationHost::stemMono, 1 }, { "stereo", RegistrationHost::stemStereo, 2 } };

    for (size_t i = 0; i < 2; ++i)
    {
        const auto& component = d.components[i];
        const auto& e = expected[i];
        // Repeats the index in the two low bytes: mono (1) gives 256 + 1 = 257, stereo (2) gives
        // 512 + 2 = 514.
        const auto layouts = 256 * e.layoutIndex + e.layoutIndex;

        // Properties 51 and 52 both carry the component's stem format, for input and output alike.
        EXPECT_EQ (component.properties.at (51), e.stemFormat) << e.name;
        EXPECT_EQ (component.properties.at (52), e.stemFormat) << e.name;
        EXPECT_EQ (component.properties.at (10), FourCharacters ("Manu")) << e.name;
        EXPECT_EQ (component.properties.at (11), FourCharacters ("Jpez")) << e.name;
        EXPECT_EQ (component.properties.at (13), FourCharacters ("jcaa") + layouts) << e.name;
        EXPECT_EQ (component.properties.at (14), FourCharacters ("jyaa") + layouts) << e.name;

        // Each component has one MIDI node; the mask 0xFFFF covers all sixteen channels.
        ASSERT_EQ (component.midiNodes.size(), 1u) << e.name;
        EXPECT_EQ (component.midiNodes[0].name, "Vellomaric") << e.name;
        EXPECT_EQ (component.midiNodes[0].channelMask, 0xFFFFu) << e.name;

        // One native audio callback serves both components.
        EXPECT_NE (component.processProc, nullptr) << e.name;
        // Compared with component 0's pointer, so every component shares one process procedure.
        EXPECT_EQ (component.processProc, d.components[0].processProc) << e.name;
    }

    // The host keeps the plug-in definition; every other reference came back.
    EXPECT_EQ (pluginDefinition, host.PluginDefinition());
    // The host holds exactly one reference, the plug-in definition kept above; since that belongs
    // to the host, the module may still unload.
    EXPECT_EQ (host.host.References(), 1);
    EXPECT_EQ (module->CanUnloadNow (nullptr), 0);
    // A clean registration writes no trace.
    EXPECT_TRUE (services.traces.empty());
}

TEST_F (AaxModuleHost, LeavesOutAStemFormatTheHostMarksNotAvailable)
{
    RegistrationHost host;
    // With mono marked unavailable the module describes only the stereo component.
    host.unavailableStemFormats = { RegistrationHost::stemMono };
    ASSERT_EQ (Register (host), 0);

    ASSERT_EQ (host.description.components.size(), 1u);
    EXPECT_EQ (host.description.components[0].properties.at (51), RegistrationHost::stemStereo);
}

TEST_F (AaxModuleHost, ACollectionWithoutAPluginDefinitionFailsTheRegistration)
{
    RegistrationHost host;
    // The collection offers no plug-in definition; the module traces its own throw and catch, and
    // the registration answers -20004 without leaving a reference.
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
    // The definition answers null for the factory, so registration fails with -20042 before any
    // name is described and the trace reports an unknown exception.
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
    // Procedure 0 is called as a no-argument routine returning the new effect object.
    auto* const effect = reinterpret_cast<Create> (host.description.procedures.at (0))();
    ASSERT_NE (effect, nullptr);

    // AddRef answering 1 shows the effect starts with no references; while that one is held the
    // module refuses to unload, and the last Release lets it unload again.
    EXPECT_EQ (effect->AddRef(), 1u);
    EXPECT_EQ (module->CanUnloadNow (nullptr), 1);
    EXPECT_EQ (effect->Release(), 0u);
    EXPECT_EQ (module->CanUnloadNow (nullptr), 0);
}

//==============================================================================
/** One effect instance made through the described creation routine and attached to a host,
    with the algorithm context of one of its components, laid out as the component described
    it, ready for the native process procedure.
*/
class AttachedEffect
{
public:
    // Samples per block, also written into the buffer-length field of the context.
    static constexpr int32_t blockSize = 256;

    // The component is kept by reference, so the description it came from must outlive this
    // object.
    AttachedEffect (const ScriptedAax::Description& description, const ScriptedAax::DescribedComponent& componentToUse)
        : component (componentToUse)
    {
        using Create = void* (*)();
        effect = reinterpret_cast<Create> (description.procedures.at (0))();

        if (effect == nullptr)
            throw std::runtime_error ("no effect");

        // Entry 1 (AddRef) takes the reference that the destructor's Release gives back.
        ScriptedAax::CallEntry<uint32_t> (effect, 1);   // AddRef
        // The attach result is stored rather than asserted, because a constructor cannot use
        // gtest's fatal assertions; callers check attachResult.
        attachResult = ScriptedAax::CallEntry<int32_t> (effect, 3, host.object.Unknown());

        // Fields are keyed by index in ascending order, so the last key plus one sizes the
        // context: fields at 0, 3 and 7 give 8 slots, and slots with no field stay null.
        const auto numFields = component.fields.empty() ? 0 : component.fields.rbegin()->first + 1;
        context.assign (static_cast<size_t> (numFields), nullptr);

        for (const auto& [index, field] : component.fields)
        {
            auto& slot = context[static_cast<size_t> (index)];

            switch (field.kind)
            {
                // Audio fields point at an array of two channel pointers, left then right.
                case ScriptedAax::FieldKind::audioIn:       slot = inputs; break;
                case ScriptedAax::FieldKind::audioOut:      slot = outputs; break;
                case ScriptedAax::FieldKind::bufferLength:  slot = &length; break;
                case ScriptedAax::FieldKind::midiNode:      slot = midiNode.Pointer(); break;
                case ScriptedAax::FieldKind::dataPort:
                case ScriptedAax::FieldKind::privateData:
                {
                    // The host owns every data block; the effect fills the private ones.
                    auto& block = blocks.emplace_back ((field.size + sizeof (double) - 1) / sizeof (double), 0.0);
                    slot = block.data();

                    if (field.kind == ScriptedAax::FieldKind::privateData)
                        fieldResults.push_back (ScriptedAax::CallEntry<int32_t> (effect, 32, index, slot, field.size));

                    break;
                }
                // Side-chain and meter fields get no buffer and stay null.
                case ScriptedAax::FieldKind::sideChain:
                case ScriptedAax::FieldKind::meters:
                    break;
            }
        }
    }

    ~AttachedEffect()
    {
        // Detaching (entry 4) comes before the Release that balances the constructor's AddRef.
        ScriptedAax::CallEntry<int32_t> (effect, 4);     // detach
        ScriptedAax::CallEntry<uint32_t> (effect, 2);    // Release
    }

    /** Runs the component's process procedure over one block. */
    void Process()
    {
        using ProcessProc = void (*) (void* const[], const void*);
        // One instance's context; the procedure takes a begin and end pointer, so instances + 1
        // marks the end of a one-element range.
        void* const instances[] { context.data() };
        reinterpret_cast<ProcessProc> (const_cast<void*> (component.processProc)) (instances, instances + 1);
    }

    double NormalizedValue (const char* identifier)
    {
        double value = -1.0;
        // Starts at -1 so a value the effect never wrote shows as a failed comparison.
        EXPECT_EQ (ScriptedAax::CallEntry<int32_t> (effect, 23, identifier, &value), 0) << identifier;
        return value;
    }

    /** Hands the effect a chunk record as a host restores one; the effect's answer. */
    int32_t SetChunk (AaxHostSide::Chunk& chunk)
    {
        // The chunk's identifier is read back from its own record, so the call and the record
        // agree.
        return ScriptedAax::CallEntry<int32_t> (effect, AaxHostSide::EffectEntry::setChunk, chunk.Id(), chunk.Record());
    }

    std::string Name (const char* identifier)
    {
        ScriptedAax::HostString name;
        // Entry 10 (name) fills the host string.
        EXPECT_EQ (ScriptedAax::CallEntry<int32_t> (effect, 10, identifier, name.Pointer()), 0) << identifier;
        return name.Text();
    }

    ScriptedAax::InstanceHost host;
    ScriptedAax::MidiNode midiNode;
    // Declared before inputs and outputs, which take these vectors' data pointers while
    // initialising; the vectors are never resized, so the pointers stay valid.
    std::vector<float> left = std::vector<float> (blockSize), right = std::vector<float> (blockSize);
    std::vector<float> outLeft = std::vector<float> (blockSize), outRight = std::vector<float> (blockSize);
    // -1 until the constructor stores the attach answer.
    int32_t attachResult = -1;
    std::vector<int32_t> fieldResults;

private:
    // Held by reference; the registration's description must live as long as this object.
    const ScriptedAax::DescribedComponent& component;
    void* effect = nullptr;
    float* inputs[2] { left.data(), right.data() };
    float* outputs[2] { outLeft.data(), outRight.data() };
    int32_t length = blockSize;
    // Owns every data block handed to the effect through the context.
    std::deque<std::vector<double>> blocks;
    std::vector<void*> context;
};

TEST_F (AaxModuleHost, AnAttachedEffectProcessesStereoBlocksAndTakesItsKeyFromTheMidiNode)
{
    RegistrationHost registration;
    ASSERT_EQ (Register (registration), 0);
    ASSERT_EQ (registration.description.components.size(), 2u);

    {
        // Component 1 is the stereo component, matching the two channels the context supplies.
        AttachedEffect effect (registration.description, registration.description.components[1]);
        ASSERT_EQ (effect.attachResult, 0);
        // Every private-field initialisation answered zero, however many there were.
        EXPECT_EQ (effect.fieldResults, std::vector<int32_t> (effect.fieldResults.size(), 0));
        EXPECT_EQ (effect.Name ("vmKey"), "Key");
        // The key's default normalised value.
        EXPECT_NEAR (effect.NormalizedValue ("vmKey"), 0.8, 1.0e-6);

        // A note-on for D (note 38) in the host's MIDI node picks key 2 of 12.
        ScriptedAax::MidiPacket noteOn;
        // Status 0x90 is a note-on on the first channel; note 38 modulo 12 is 2, and over twelve
        // keys that normalises to 2 / 11 ≈ 0.1818.
        noteOn.length = 3;
        noteOn.data[0] = 0x90;
        noteOn.data[1] = 38;
        noteOn.data[2] = 100;
        effect.midiNode.messages = { noteOn };

        for (int i = 0; i < AttachedEffect::blockSize; ++i)
            effect.left[static_cast<size_t> (i)] = effect.right[static_cast<size_t> (i)] = 0.5f * std::sin (2.0f * 3.14159265f * 55.0f * static_cast<float> (i) / 48000.0f);

        // Clearing the log first leaves only what processing itself sent to the host.
        effect.host.host.log.Clear();
        effect.Process();

        EXPECT_NEAR (effect.NormalizedValue ("vmKey"), 2.0 / 11.0, 0.0005);
        // The output must differ from the input, so processing did something to the block.
        EXPECT_NE (effect.outLeft, effect.left);

        for (const auto sample : effect.outLeft)
            ASSERT_TRUE (std::isfinite (sample));

        // The new key goes to the host as a gesture around a value request (0.182 as a float).
        std::vector<std::string> automation;

        // rfind with position 0 is a starts-with test: only texts beginning with "automation" are
        // kept.
        for (const auto& text : effect.host.host.log.Texts())
            if (text.rfind ("automation", 0) == 0)
                automation.push_back (text);

        // Entries #7 and #8 bracket the #5 value request; 0.18200001120567322 is the float nearest
        // 0.182 printed as a double.
        EXPECT_EQ (automation, (std::vector<std::string> {
                                   "automation #7(vmKey)", "automation #5(vmKey, 0.18200001120567322)", "automation #8(vmKey)" }));

        // While the effect lives the module must not unload; once the scope closes its Release
        // lets it unload.
        EXPECT_EQ (module->CanUnloadNow (nullptr), 1);
    }

    EXPECT_EQ (module->CanUnloadNow (nullptr), 0);
}

//==============================================================================
namespace Entry = AaxHostSide::EffectEntry;

/** One case of a table, run on an effect of the module made for it and attached to a host of
    its own; uninitialised and released after the case, before the module shuts down. */
template <typename Row>
class AttachedEffectCase  : public AaxModuleHost,
                            public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override
    {
        // Stops here when the base start-up failed, so no registration runs on a module that did
        // not start.
        ASSERT_NO_FATAL_FAILURE (AaxModuleHost::SetUp());
        ASSERT_EQ (Register (registration), 0);
        // The effect is made from the registered creation routine, procedure 0.
        effect.emplace (registration.description.procedures.at (0));
        ASSERT_TRUE (effect->IsValid());
        ASSERT_EQ (effect->Call (Entry::attachToHost, effectHost.Unknown()), 0);
    }

    void TearDown() override
    {
        // The effect may be empty or invalid when SetUp stopped early; only an attached effect is
        // uninitialised.
        if (effect.has_value() && effect->IsValid())
        {
            EXPECT_EQ (effect->Call (Entry::uninitialize), 0);
        }

        // Reset before the base TearDown so the effect is released before the module shuts down
        // and references are counted.
        effect.reset();
        AaxModuleHost::TearDown();
    }

    RegistrationHost registration;
    ScriptedAax::Host host;
    // Built from host, which is declared just above and so is initialised first.
    AaxEffectHost effectHost { host, "host" };
    std::optional<AaxEffect> effect;
};

//==============================================================================
/** An entry of the effect's parameter interface called, as a careless or damaged host might
    call it, with a null place for its answer; and what the library's own entries answer then. */
struct NullPlaceEntry
{
    const char* name;
    int32_t expected;
    int32_t (*call) (const AaxEffect&);
};

constexpr int32_t nullArgument = -20044, invalidStringConversion = -20002;
constexpr auto stateChunk = AaxHostSide::FourCharacters ("juce");
// The null answer place every row of the table passes.
void* const nowhere = nullptr;

// The algorithm context's private fields, as the framework numbers them: the plug-in's
// instance, the flag that it is prepared, and the meters' buffers.
constexpr int32_t instanceField = 5, preparedField = 6, meterField = 7;

// Each row calls one entry with nowhere where the answer goes and expects nullArgument, except the
// length-limited name entry, which expects invalidStringConversion.
const NullPlaceEntry nullPlaceEntries[] {
    { "GetParameterName", nullArgument,
      [] (const AaxEffect& e) { return e.Call (Entry::name, "vmLevel", nowhere); } },
    { "GetParameterNameOfLength", invalidStringConversion,
      [] (const AaxEffect& e) { return e.Call (Entry::nameOfLength, "vmLevel", nowhere, int32_t { 8 }); } },
    { "GetParameterDefaultNormalizedValue", nullArgument,
      [] (const AaxEffect& e) { return e.Call (Entry::defaultNormalized, "vmLevel", nowhere); } },
    { "GetParameterValueFromString", nullArgument,
      [] (const AaxEffect& e) { ScriptedAax::HostString text; return e.Call (Entry::valueFromString, "vmLevel", nowhere, text.Pointer()); } },
    { "GetParameterStringFromValue", nullArgument,
      [] (const AaxEffect& e) { return e.Call (Entry::stringFromValue, "vmLevel", 0.5, nowhere, int32_t { 32 }); } },
    { "GetParameterNormalizedValue", nullArgument,
      [] (const AaxEffect& e) { return e.Call (Entry::normalized, "vmLevel", nowhere); } },
    { "ResetFieldDataOfThePluginInstance", nullArgument,
      [] (const AaxEffect& e) { return e.Call (Entry::resetFieldData, instanceField, nowhere, uint32_t { 8 }); } },
    { "ResetFieldDataOfThePreparedFlag", nullArgument,
      [] (const AaxEffect& e) { return e.Call (Entry::resetFieldData, preparedField, nowhere, uint32_t { 4 }); } },
    { "ResetFieldDataOfTheMeters", nullArgument,
      [] (const AaxEffect& e) { return e.Call (Entry::resetFieldData, meterField, nowhere, uint32_t { 8 }); } },
    { "GetNumberOfChunks", nullArgument,
      [] (const AaxEffect& e) { return e.Call (Entry::chunkCount, nowhere); } },
    { "GetChunkIDFromIndexOfTheStateChunk", nullArgument,
      [] (const AaxEffect& e) { return e.Call (Entry::chunkIdAt, int32_t { 1 }, nowhere); } },
    { "GetNumberOfChanges", nullArgument,
      [] (const AaxEffect& e) { return e.Call (Entry::numberOfChanges, nowhere); } },
    { "GetChunkSizeOfTheStateChunk", nullArgument,
      [] (const AaxEffect& e) { return e.Call (Entry::chunkSize, stateChunk, nowhere); } },
    { "GetChunkOfTheStateChunk", nullArgument,
      [] (const AaxEffect& e) { return e.Call (Entry::getChunk, stateChunk, nowhere); } },
    { "SetChunkOfTheStateChunk", nullArgument,
      [] (const AaxEffect& e) { return e.Call (Entry::setChunk, stateChunk, nowhere); } },
};

// Lets gtest print a row by its name rather than its raw bytes.
void PrintTo (const NullPlaceEntry& entry, std::ostream* os)   { *os << entry.name; }

using AaxEffectGivenANullPlace = AttachedEffectCase<NullPlaceEntry>;

TEST_P (AaxEffectGivenANullPlace, AnswersTheNullArgumentResultWritesNothingAndWorksOn)
{
    // The state is measured before the call; the host reads it whole after it.
    uint32_t size = 0;
    // The state is measured before the row's call, so its size reflects the state before any
    // null-place call.
    ASSERT_EQ (effect->Call (Entry::chunkSize, stateChunk, &size), 0);
    ASSERT_GT (size, 0u);

    // The row's entry with its null answer place; only its result is compared.
    EXPECT_EQ (GetParam().call (*effect), GetParam().expected);

    AaxHostSide::Chunk state (stateChunk, size);
    // The state, read whole into a record sized from the earlier measurement, must carry that same
    // size, and vmLevel must still read 0.5, so the null call changed neither.
    EXPECT_EQ (effect->Call (Entry::getChunk, stateChunk, state.Record()), 0);
    EXPECT_EQ (state.Size(), static_cast<int32_t> (size));
    EXPECT_EQ (effect->Value ("vmLevel"), 0.5);
}

// Test names come from the rows' names, so each name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P (Entries, AaxEffectGivenANullPlace, ::testing::ValuesIn (nullPlaceEntries),
                          [] (const auto& instance) { return std::string (instance.param.name); });

//==============================================================================
/** An entry of the effect's parameter interface that names a parameter, called with the given
    identifier: its result and what it wrote, as one text. */
struct IdentifiedEntry
{
    const char* name;
    std::string (*call) (const AaxEffect&, const char* identifier);
};

std::string Outcome (int32_t result, const std::string& written)
{
    // Joins result and written text: a result of 0 with the text "Key" gives "0 [Key]".
    return std::to_string (result) + " [" + written + "]";
}

// Each row reports its result and what it wrote; values start at -1, so an entry that writes
// nothing reports "-1.000000".
const IdentifiedEntry identifiedEntries[] {
    { "GetParameterName", [] (const AaxEffect& e, const char* id)
      { ScriptedAax::HostString name; return Outcome (e.Call (Entry::name, id, name.Pointer()), name.Text()); } },
    { "GetParameterNameOfLength", [] (const AaxEffect& e, const char* id)
      { ScriptedAax::HostString name; return Outcome (e.Call (Entry::nameOfLength, id, name.Pointer(), int32_t { 8 }), name.Text()); } },
    { "GetParameterDefaultNormalizedValue", [] (const AaxEffect& e, const char* id)
      { double value = -1.0; return Outcome (e.Call (Entry::defaultNormalized, id, &value), std::to_string (value)); } },
    { "GetParameterValueFromString", [] (const AaxEffect& e, const char* id)
      { ScriptedAax::HostString text; double value = -1.0; return Outcome (e.Call (Entry::valueFromString, id, &value, text.Pointer()), std::to_string (value)); } },
    { "GetParameterStringFromValue", [] (const AaxEffect& e, const char* id)
      { ScriptedAax::HostString text; return Outcome (e.Call (Entry::stringFromValue, id, 0.5, text.Pointer(), int32_t { 32 }), text.Text()); } },
    { "GetParameterNormalizedValue", [] (const AaxEffect& e, const char* id)
      { double value = -1.0; return Outcome (e.Call (Entry::normalized, id, &value), std::to_string (value)); } },
    { "SetParameterNormalizedValue", [] (const AaxEffect& e, const char* id)
      { return Outcome (e.Call (Entry::setNormalized, id, 0.5), ""); } },
    { "SetParameterNormalizedRelative", [] (const AaxEffect& e, const char* id)
      { return Outcome (e.Call (Entry::setNormalizedRelative, id, 0.25), ""); } },
    { "UpdateParameterNormalizedValue", [] (const AaxEffect& e, const char* id)
      { return Outcome (e.Call (Entry::updateNormalized, id, 0.5, int32_t { 0 }), ""); } },
};

void PrintTo (const IdentifiedEntry& entry, std::ostream* os)   { *os << entry.name; }

using AaxEffectGivenANullIdentifier = AttachedEffectCase<IdentifiedEntry>;

TEST_P (AaxEffectGivenANullIdentifier, AnswersAsForAnIdentifierOfNoParameterAndWorksOn)
{
    // A null identifier must be answered exactly like an identifier naming no parameter, including
    // what is written.
    const auto unknown = GetParam().call (*effect, "noSuchParameter");
    EXPECT_EQ (GetParam().call (*effect, nullptr), unknown);

    // vmLevel is read after the effect has answered effectHost's requests, and must still be 0.5
    // after both calls.
    effect->AnswerRequests (effectHost);
    EXPECT_EQ (effect->Value ("vmLevel"), 0.5);
}

INSTANTIATE_TEST_SUITE_P (Entries, AaxEffectGivenANullIdentifier, ::testing::ValuesIn (identifiedEntries),
                          [] (const auto& instance) { return std::string (instance.param.name); });

TEST (AaxModuleStartUp, AStartUpThatFailsAnswersTheCatchAllAndMayBeTriedAgain)
{
    ScriptedAax::LoadedModule module (VELLOMARIC_AAX_BINARY);
    ScriptedAax::ServicesHost services;
    // With the factory refused, the first start-up answers the catch-all; granting it afterwards
    // lets a second start-up succeed on the same loaded module.
    services.root.AnswerNull (ScriptedAax::Ids::factory);

    EXPECT_EQ (module.Startup (services.root.Unknown()), unexpected);

    services.root.GrantFactory (ScriptedAax::Ids::factory);
    EXPECT_EQ (module.Startup (services.root.Unknown()), 0);
    // A successful start-up leaves the services object with two references.
    EXPECT_EQ (services.services.References(), 2);

    EXPECT_EQ (module.Shutdown (nullptr), 0);
    // A second shutdown also answers 0.
    EXPECT_EQ (module.Shutdown (nullptr), 0);
    EXPECT_EQ (services.host.References(), 0);
}
// After registration and shutdown the module's last user closes it, and IsLoaded confirms the
// library has left the process.
TEST (AaxModuleStartUp, AHostCanUnloadTheModuleAfterARegistration)
{
    {
        ScriptedAax::LoadedModule module (VELLOMARIC_AAX_BINARY);
        ScriptedAax::ServicesHost services;
        ASSERT_EQ (module.Startup (services.root.Unknown()), 0);

        RegistrationHost host;
        IACFUnknown* pluginDefinition = nullptr;
        ASSERT_EQ (module.RegisterPlugin (host.Definition(), &pluginDefinition), 0);
        EXPECT_EQ (module.CanUnloadNow (nullptr), 0);
        EXPECT_EQ (module.Shutdown (nullptr), 0);
    }

    // Closed by its last user, the module is gone from the process.
    EXPECT_FALSE (ScriptedAax::LoadedModule::IsLoaded (VELLOMARIC_AAX_BINARY));
}
} // namespace

// A session saved onto a full disk, or by a host that crashed while saving, comes back with
// the plug-in's 'juce' chunk cut short. Cut inside the plug-in's start tag, the chunk changes
// none of the five parameters (JUCE's reader took a value cut after its opening quote for 0,
// and applied the values before it); cut after the tag, all five are read.
TEST_F (AaxModuleHost, AStateChunkCutAtAnyByteReadsAllOrNoneOfTheFiveParameters)
{
    RegistrationHost registration;
    ASSERT_EQ (Register (registration), 0);
    // The stereo component again, with its own attached instance for every cut.
    AttachedEffect effect (registration.description, registration.description.components[1]);
    ASSERT_EQ (effect.attachResult, 0);

    const auto juceChunk = AaxHostSide::FourCharacters ("juce");
    // The chunk data built from the state that will be cut; savedValues and beforeValues list the
    // five parameters in the order of ids below.
    const auto saved = HostileStateBlocks::blockFor ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MYPLUGINSETTINGS vmEnable=\"0\" "
                                                     "vmLevel=\"0.25\" vmDrive=\"0.5\" vmHPF=\"0.75\" vmKey=\"0.125\"/>");
    AaxHostSide::Chunk before (juceChunk, HostileStateBlocks::blockFor ("<MYPLUGINSETTINGS vmEnable=\"1\" vmLevel=\"0.6\" "
                                                                        "vmDrive=\"0.3\" vmHPF=\"0.2\" vmKey=\"0.9\"/>"));
    const std::vector<double> beforeValues { 1.0, 0.6, 0.3, 0.2, 0.9 }, savedValues { 0.0, 0.25, 0.5, 0.75, 0.125 };

    // True only when all five normalised values lie within 1e-6 of the given list.
    const auto matches = [&effect] (const std::vector<double>& values)
    {
        const char* const ids[] { "vmEnable", "vmLevel", "vmDrive", "vmHPF", "vmKey" };

        for (size_t i = 0; i < values.size(); ++i)
            if (std::abs (effect.NormalizedValue (ids[i]) - values[i]) > 1.0e-6)
                return false;

        return true;
    };

    const std::string text (saved.begin(), saved.end());
    // tagEnd is the index just past the first '>' after the start tag's name; shorter cuts must
    // leave the before values, longer ones must apply the saved ones.
    const auto tagEnd = text.find ('>', text.find ("<MYPLUGINSETTINGS")) + 1;
    std::vector<size_t> halfApplied;

    // Cuts run from 0 to the full size inclusive, so the empty chunk and the whole chunk are both
    // tried.
    for (size_t cut = 0; cut <= saved.size(); ++cut)
    {
        // Restoring the before state each time makes every cut start from the same known values.
        ASSERT_EQ (effect.SetChunk (before), 0);
        AaxHostSide::Chunk chunk (juceChunk, std::vector<uint8_t> (saved.begin(), saved.begin() + static_cast<ptrdiff_t> (cut)));
        // Even a truncated chunk must be accepted with 0.
        EXPECT_EQ (effect.SetChunk (chunk), 0) << "cut after " << cut << " bytes";

        if (! matches (cut < tagEnd ? beforeValues : savedValues))
            halfApplied.push_back (cut);
    }

    // Reports how many cut points read neither all nor none of the parameters, and the first of
    // them.
    EXPECT_TRUE (halfApplied.empty()) << halfApplied.size() << " of " << saved.size() << " cut points read otherwise, the first at byte "
                                      << (halfApplied.empty() ? 0 : halfApplied[0]);
}
