// Drives the built Vellomaric.aaxdll as an AAX host would, through a scripted host of our
// own: start-up and registration, an effect instance with its parameters, automation, audio
// and MIDI, chunks, the editor in a host window, and unloading.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include <juce_audio_processors/juce_audio_processors.h>

#include "AaxEffectHost.h"
#include "RefusedXRequests.h"
#include "X11HostWindow.h"
#include "support/HostileStateBlocks.h"
#include "support/PrivateNetwork.h"
#include "support/ProcessThreads.h"
#include "support/Signals.h"
#include "support/Vst3Module.h"

namespace
{
std::string networkFailure = "not set up";

constexpr double rate = AaxEffectHost::sampleRate;
constexpr int blockSize = 512;

/** The 40 Hz low-band tone of the host tests, at half scale, both channels alike. */
std::vector<double> lowBandTone (double seconds)
{
    return signals::sine (40.0, 0.5, rate, static_cast<int> (seconds * rate));
}

/** Plays the tone through the AAX instance block by block; returns the left output of the
    last second. MIDI for the first block goes into the context's MIDI node. */
std::vector<double> playAax (AaxContext& context, double seconds, std::vector<ScriptedAax::MidiPacket> firstBlockMidi = {})
{
    const auto input = lowBandTone (seconds);
    const auto total = static_cast<int> (input.size());
    std::vector<double> out;

    for (int start = 0; start + blockSize <= total; start += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                context.inputs[ch][static_cast<size_t> (i)] = static_cast<float> (input[static_cast<size_t> (start + i)]);

        context.midi.messages = start == 0 ? firstBlockMidi : std::vector<ScriptedAax::MidiPacket> {};
        context.Process();

        if (start >= total - static_cast<int> (rate))
            for (int i = 0; i < blockSize; ++i)
                out.push_back (static_cast<double> (context.outputs[0][static_cast<size_t> (i)]));
    }

    return out;
}

/** The same through the VST3 module, hosted by JUCE. */
std::vector<double> playVst3 (juce::AudioProcessor& p, double seconds)
{
    const auto input = lowBandTone (seconds);
    const auto total = static_cast<int> (input.size());
    std::vector<double> out;
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int start = 0; start + blockSize <= total; start += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, static_cast<float> (input[static_cast<size_t> (start + i)]));

        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);

        if (start >= total - static_cast<int> (rate))
            for (int i = 0; i < blockSize; ++i)
                out.push_back (static_cast<double> (buffer.getSample (0, i)));
    }

    return out;
}

double peak (const std::vector<double>& out)
{
    return signals::peakFrequency (out.data(), static_cast<int> (out.size()), rate, 20.0, 80.0, 0.25);
}

/** The sub tone of key A at 55 Hz, clearly present in the output. */
void expectSubToneOfKeyA (const std::vector<double>& out)
{
    EXPECT_NEAR (peak (out), 55.0, 0.5);
    EXPECT_GT (signals::toneAmplitude (out.data(), static_cast<int> (out.size()), 55.0, rate), 0.05);
}

//==============================================================================
/** The host object a GUI attaches to: the effect's own host object, except that it hands out
    the parameter interface of the effect the GUI belongs to. */
class GuiHostObject  : public IACFUnknown
{
public:
    GuiHostObject (IACFUnknown& effectsHostToUse, const AaxEffect& effectToUse)
        : effectsHost (effectsHostToUse), effect (effectToUse) {}

    int32_t QueryInterface (const AAX_GUID& iid, void** out) override
    {
        if (iid == AaxEffect::effectParametersV1)
        {
            *out = effect.Pointer();
            effect.Call<uint32_t> (AaxHostSide::EffectEntry::addRef);
            return 0;
        }

        return effectsHost.QueryInterface (iid, out);
    }

    uint32_t AddRef() override    { return ++references; }
    uint32_t Release() override   { return --references; }

private:
    IACFUnknown& effectsHost;
    const AaxEffect& effect;
    uint32_t references = 0;
};

/** The editor as drawn by the editor's own code outside any host, for the given parameter
    values ("Level=0.8"), or an invalid image when it cannot be drawn. */
juce::Image editorSnapshot (const juce::StringArray& parameters)
{
    const auto file = juce::File::createTempFile (".png");
    juce::StringArray command { VELLOMARIC_EDITOR_SNAPSHOT, file.getFullPathName() };
    command.addArray (parameters);

    juce::ChildProcess tool;

    if (! tool.start (command) || ! tool.waitForProcessToFinish (60000) || tool.getExitCode() != 0)
        return {};

    auto image = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();
    return image;
}

/** How many of the window's pixels differ from the picture, composed on black as the
    wrapper's backdrop shows it; the window's size must be the picture's. */
int differingPixels (const X11HostWindow& window, const juce::Image& picture)
{
    const auto shown = window.pixels();

    if (shown.size() != static_cast<size_t> (picture.getWidth() * picture.getHeight()))
        return -1;

    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);
    int differing = 0;

    for (int y = 0; y < picture.getHeight(); ++y)
    {
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto* const argb = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
            const auto expected = (static_cast<uint32_t> (argb->getRed()) << 16) | (static_cast<uint32_t> (argb->getGreen()) << 8)
                                | argb->getBlue();

            differing += shown[static_cast<size_t> (y * picture.getWidth() + x)] != expected ? 1 : 0;
        }
    }

    return differing;
}

/** Waits until the window shows the picture; the number of differing pixels at the end. */
int waitUntilShown (const X11HostWindow& window, const juce::Image& picture, int timeoutMs)
{
    auto differing = differingPixels (window, picture);

    for (int waited = 0; differing != 0 && waited < timeoutMs; waited += 50)
    {
        juce::Thread::sleep (50);
        differing = differingPixels (window, picture);
    }

    return differing;
}

/** A module loaded, started and registered by the host for each test; after the test every
    object of the module must be gone, and shut-down and unloading leave nothing mapped. */
class AaxModuleSession  : public ::testing::Test
{
protected:
    void SetUp() override   { ASSERT_NO_FATAL_FAILURE (Load()); }

    void TearDown() override
    {
        if (module != nullptr)
            ExpectCleanUnload();
    }

    void Load()
    {
        module = std::make_unique<ScriptedAax::LoadedModule> (VELLOMARIC_AAX_BINARY);
        ASSERT_EQ (module->Startup (services.root.Unknown()), 0);

        registration = std::make_unique<ScriptedAax::RegistrationHost>();
        IACFUnknown* pluginDefinition = nullptr;
        ASSERT_EQ (module->RegisterPlugin (registration->Definition(), &pluginDefinition), 0);
        ASSERT_FALSE (registration->description.components.empty());
    }

    void ExpectCleanUnload()
    {
        EXPECT_EQ (module->CanUnloadNow (nullptr), 0);
        EXPECT_EQ (module->Shutdown (nullptr), 0);
        module.reset();
        EXPECT_FALSE (moduleIsMapped()) << "the module stayed mapped after dlclose";
    }

    static bool moduleIsMapped()
    {
        std::ifstream maps ("/proc/self/maps");
        std::string line;

        while (std::getline (maps, line))
            if (line.find ("Vellomaric.aaxdll") != std::string::npos)
                return true;

        return false;
    }

    void* CreateEffectRoutine()   { return registration->description.procedures[effectCreation]; }
    void* CreateGuiRoutine()      { return registration->description.procedures[guiCreation]; }

    /** The stereo component: the last the module describes. */
    const ScriptedAax::DescribedComponent& Component()   { return registration->description.components.back(); }

    void RunEditorSession (const juce::Image& idle, const juce::Image* louder);

    static constexpr int32_t effectCreation = 0, guiCreation = 1;

    ScriptedAax::ServicesHost services;
    std::unique_ptr<ScriptedAax::RegistrationHost> registration;
    ScriptedAax::Host host;
    std::unique_ptr<ScriptedAax::LoadedModule> module;
};

TEST_F (AaxModuleSession, RegistrationGivesTheCreationAndProcessProceduresAndTheContextLayout)
{
    EXPECT_NE (CreateEffectRoutine(), nullptr);
    EXPECT_NE (CreateGuiRoutine(), nullptr);

    const auto& d = Component();
    EXPECT_NE (d.processProc, nullptr);
    using Kind = ScriptedAax::FieldKind;
    std::map<int32_t, Kind> kinds;

    for (const auto& [index, field] : d.fields)
        kinds[index] = field.kind;

    EXPECT_EQ (kinds, (std::map<int32_t, Kind> { { 0, Kind::audioIn }, { 1, Kind::audioOut }, { 2, Kind::bufferLength },
                                                 { 3, Kind::dataPort }, { 4, Kind::midiNode }, { 5, Kind::privateData },
                                                 { 6, Kind::privateData }, { 7, Kind::privateData }, { 8, Kind::privateData } }));
    EXPECT_EQ (d.fields.at (3).size, 4u) << "the master bypass port carries one 32-bit word";
}

TEST_F (AaxModuleSession, AnAttachedEffectListsItsFiveParametersAndTheMasterBypass)
{
    AaxEffectHost effectHost (host, "host");
    AaxEffect effect (CreateEffectRoutine());
    ASSERT_TRUE (effect.IsValid());
    ASSERT_EQ (effect.Call (AaxHostSide::EffectEntry::attachToHost, effectHost.Unknown()), 0);

    struct Row
    {
        const char* id;
        const char* name;
        double defaultValue;
        int32_t steps;
        const char* textAtQuarter;
        const char* textAtTop;
    };

    // The float parameters sit on a 0.001 grid; the wrapper caps their steps for control
    // surfaces at 2048.
    const Row expected[] {
        { "vmEnable", "Enable", 1.0, 2, "Off", "On" },
        { "vmLevel", "Level", 0.5, 2048, "0.25", "1.00" },
        { "vmDrive", "Drive", 0.0, 2048, "0.25", "1.00" },
        { "vmHPF", "HPF", 0.0, 2048, "0.25", "1.00" },
        { "vmKey", "Key", 0.8, 2048, "0.25", "1.00" },
        { "MasterBypassID", "Master Bypass", 0.0, 2, "Off", "On" },
    };

    ASSERT_EQ (effect.Count(), 6);

    for (int32_t i = 0; i < 6; ++i)
    {
        const auto& row = expected[i];
        SCOPED_TRACE (row.id);
        const auto id = effect.IdAt (i);

        EXPECT_EQ (id, row.id);
        EXPECT_EQ (effect.Name (id), row.name);
        EXPECT_NEAR (effect.Default (id), row.defaultValue, 1e-6);
        EXPECT_NEAR (effect.Value (id), row.defaultValue, 1e-6);
        EXPECT_EQ (effect.Steps (id), row.steps);
        EXPECT_EQ (effect.TextOf (id, 0.25), row.textAtQuarter);
        EXPECT_EQ (effect.TextOf (id, 1.0), row.textAtTop);
    }

    EXPECT_EQ (effect.Call (AaxHostSide::EffectEntry::uninitialize), 0);
}

TEST_F (AaxModuleSession, AutomationAudioMidiAndBypassRunThroughTheProcessProcedure)
{
    AaxEffectHost effectHost (host, "host");
    AaxEffect effect (CreateEffectRoutine());
    ASSERT_TRUE (effect.IsValid());
    ASSERT_EQ (effect.Call (AaxHostSide::EffectEntry::attachToHost, effectHost.Unknown()), 0);

    // The plug-in asks the host through its automation delegate; the host's update settles it.
    EXPECT_EQ (effect.Call (AaxHostSide::EffectEntry::setNormalized, "vmLevel", 1.0), 0);
    ASSERT_EQ (effectHost.requests.size(), 1u);
    EXPECT_EQ (effectHost.requests[0].id, "vmLevel");
    EXPECT_EQ (effectHost.requests[0].value, 1.0);
    effectHost.requests.clear();
    EXPECT_EQ (effect.Call (AaxHostSide::EffectEntry::updateNormalized, "vmLevel", 1.0, int32_t { 0 }), 0);
    EXPECT_NEAR (effect.Value ("vmLevel"), 1.0, 1e-6);
    ASSERT_FALSE (effectHost.published.empty());
    EXPECT_EQ (effectHost.published.back().id, "vmLevel");
    EXPECT_EQ (effectHost.published.back().value, 1.0);
    effect.Automate (effectHost, "vmHPF", 1.0);
    EXPECT_NEAR (effect.Value ("vmHPF"), 1.0, 1e-6);

    AaxContext context (Component(), effectHost, blockSize);
    context.Reset (effect);

    const auto out = playAax (context, 3.0);
    expectSubToneOfKeyA (out);

    {
        // The VST3 module runs the same engine: for the same input and settings its output
        // is the same, sample for sample.
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, vst3ModuleToScan().getFullPathName());
        ASSERT_EQ (found.size(), 1);
        juce::String error;
        auto vst3 = format.createInstanceFromDescription (*found[0], rate, blockSize, error);
        ASSERT_NE (vst3, nullptr) << error;

        for (auto* parameter : vst3->getParameters())
            if (parameter->getName (100) == "Level" || parameter->getName (100) == "HPF")
                parameter->setValueNotifyingHost (1.0f);

        vst3->prepareToPlay (rate, blockSize);
        const auto vst3Out = playVst3 (*vst3, 3.0);
        vst3->releaseResources();
        EXPECT_EQ (vst3Out, out);
    }

    // A note-on for D through the MIDI node moves the key, and the tone with it.
    ScriptedAax::MidiPacket noteOn;
    noteOn.timestamp = 10;
    noteOn.length = 3;
    noteOn.data[0] = 0x92;
    noteOn.data[1] = 62;
    noteOn.data[2] = 100;
    const auto afterNote = playAax (context, 3.0, { noteOn });
    EXPECT_NEAR (effect.Value ("vmKey"), 0.182, 1e-6);
    EXPECT_NEAR (peak (afterNote), 36.71, 0.5);

    // The master bypass reaches the algorithm through its packet: the input passes unchanged.
    effect.Automate (effectHost, "MasterBypassID", 1.0);
    EXPECT_NE (effectHost.portWords[3], 0);

    // One second played whole: every block is kept, from the first sample on.
    const auto input = lowBandTone (1.0);
    const auto bypassed = playAax (context, 1.0);
    ASSERT_FALSE (bypassed.empty());

    for (size_t i = 0; i < bypassed.size(); ++i)
        ASSERT_EQ (bypassed[i], static_cast<double> (static_cast<float> (input[i]))) << i;

    EXPECT_EQ (effect.Call (AaxHostSide::EffectEntry::uninitialize), 0);
    EXPECT_EQ (effectHost.References(), 0);
}

TEST_F (AaxModuleSession, ChunksCarryEveryParameterIntoASecondInstance)
{
    using AaxHostSide::FourCharacters;
    AaxEffectHost firstHost (host, "first host");
    AaxEffectHost secondHost (host, "second host");
    AaxEffect first (CreateEffectRoutine());
    ASSERT_EQ (first.Call (AaxHostSide::EffectEntry::attachToHost, firstHost.Unknown()), 0);

    const std::map<std::string, double> settings { { "vmEnable", 0.0 }, { "vmLevel", 0.8 }, { "vmDrive", 0.3 },
                                                   { "vmHPF", 0.6 }, { "vmKey", 0.182 } };

    for (const auto& [id, value] : settings)
        first.Automate (firstHost, id, value);

    int32_t count = 0;
    first.Call (AaxHostSide::EffectEntry::chunkCount, &count);
    ASSERT_EQ (count, 2);
    uint32_t ids[2] {};
    first.Call (AaxHostSide::EffectEntry::chunkIdAt, int32_t { 0 }, &ids[0]);
    first.Call (AaxHostSide::EffectEntry::chunkIdAt, int32_t { 1 }, &ids[1]);
    EXPECT_EQ (ids[0], FourCharacters ("elck"));
    EXPECT_EQ (ids[1], FourCharacters ("juce"));

    const auto controls = first.ReadChunk (FourCharacters ("elck"));
    EXPECT_EQ (controls.Id(), FourCharacters ("elck"));
    EXPECT_EQ (controls.Name(), "Complete Controls State");
    EXPECT_EQ (controls.Version(), -1);
    ASSERT_GE (controls.Size(), 4);
    EXPECT_EQ (std::vector<uint8_t> (controls.Data(), controls.Data() + 4), (std::vector<uint8_t> { 1, 1, 1, 1 }));

    const auto state = first.ReadChunk (FourCharacters ("juce"));
    EXPECT_EQ (state.Id(), FourCharacters ("juce"));
    const std::string stateBytes (reinterpret_cast<const char*> (state.Data()), static_cast<size_t> (state.Size()));
    EXPECT_NE (stateBytes.find ("VC2!"), std::string::npos);

    for (const auto* chunk : { &controls, &state })
    {
        SCOPED_TRACE (chunk == &controls ? "elck" : "juce");
        AaxEffect second (CreateEffectRoutine());
        ASSERT_EQ (second.Call (AaxHostSide::EffectEntry::attachToHost, secondHost.Unknown()), 0);
        EXPECT_EQ (second.Call (AaxHostSide::EffectEntry::setChunk, chunk->Id(), const_cast<AaxHostSide::Chunk*> (chunk)->Record()), 0);
        second.AnswerRequests (secondHost);

        for (const auto& [id, value] : settings)
            EXPECT_NEAR (second.Value (id), value, 1e-6) << id;

        second.Call (AaxHostSide::EffectEntry::uninitialize);
    }

    // The controls chunk matches the instance it came from, and no longer once it changes.
    bool equal = false;
    EXPECT_EQ (first.Call (AaxHostSide::EffectEntry::compareChunk, const_cast<AaxHostSide::Chunk&> (controls).Record(), &equal), 0);
    EXPECT_TRUE (equal);
    first.Automate (firstHost, "vmLevel", 0.1);
    EXPECT_EQ (first.Call (AaxHostSide::EffectEntry::compareChunk, const_cast<AaxHostSide::Chunk&> (controls).Record(), &equal), 0);
    EXPECT_FALSE (equal);

    first.Call (AaxHostSide::EffectEntry::uninitialize);
}

// A damaged or hostile session hands the effect a 'juce' chunk whose text declares entities
// for the XML reader to expand. Each returns at once and changes nothing; the effect works on.
TEST_F (AaxModuleSession, HostileStateChunksReturnAtOnceAndTheEffectWorksOn)
{
    AaxEffectHost effectHost (host, "host");
    AaxEffect effect (CreateEffectRoutine());
    ASSERT_TRUE (effect.IsValid());
    ASSERT_EQ (effect.Call (AaxHostSide::EffectEntry::attachToHost, effectHost.Unknown()), 0);
    effect.Automate (effectHost, "vmLevel", 0.25);

    for (const auto& row : HostileStateBlocks::rows)
    {
        AaxHostSide::Chunk chunk (AaxHostSide::FourCharacters ("juce"), HostileStateBlocks::blockFor (row.text));
        int32_t result = -1;
        const auto took = HostileStateBlocks::timedOrExit (std::string ("restoring ") + row.name, std::chrono::seconds (10), [&]
        {
            result = effect.Call (AaxHostSide::EffectEntry::setChunk, chunk.Id(), chunk.Record());
        });

        RecordProperty (std::string (row.name) + ", microseconds", static_cast<int> (took.count()));
        EXPECT_EQ (result, 0) << row.name;
        effect.AnswerRequests (effectHost);
        EXPECT_NEAR (effect.Value ("vmLevel"), 0.25, 1e-6) << row.name;
    }

    effect.Automate (effectHost, "vmLevel", 1.0);
    effect.Automate (effectHost, "vmHPF", 1.0);
    EXPECT_NEAR (effect.Value ("vmLevel"), 1.0, 1e-6);

    AaxContext context (Component(), effectHost, blockSize);
    context.Reset (effect);
    expectSubToneOfKeyA (playAax (context, 3.0));

    EXPECT_EQ (effect.Call (AaxHostSide::EffectEntry::uninitialize), 0);
}

// A session's 'elck' chunk of megabytes held the host for seconds and took fifty times its size
// in memory; the module's own holds a few dozen bytes per parameter. One of more than 1 MiB is
// refused whole, one of exactly that size is read.
TEST_F (AaxModuleSession, AControlsChunkOfMoreThanOneMebibyteIsRefusedWhole)
{
    using AaxHostSide::FourCharacters;
    constexpr size_t limit = 1024 * 1024;

    AaxEffectHost effectHost (host, "host");
    AaxEffect effect (CreateEffectRoutine());
    ASSERT_EQ (effect.Call (AaxHostSide::EffectEntry::attachToHost, effectHost.Unknown()), 0);

    // The module's own chunk with Level at 0.75, then a text entry that pads it to the size.
    effect.Automate (effectHost, "vmLevel", 0.75);
    const auto own = effect.ReadChunk (FourCharacters ("elck"));
    ASSERT_GT (own.Size(), 4);

    for (const auto& [size, level] : { std::pair { limit, 0.75 }, std::pair { limit + 1, 0.25 } })
    {
        effect.Automate (effectHost, "vmLevel", 0.25);

        std::vector<uint8_t> data (own.Data(), own.Data() + own.Size());
        const std::string padding ("r_Pad\0\0\0", 8);
        data.insert (data.end(), padding.begin(), padding.end());
        data.resize (size - 1, 'x');
        data.push_back (0);

        AaxHostSide::Chunk chunk (FourCharacters ("elck"), data);
        EXPECT_EQ (effect.Call (AaxHostSide::EffectEntry::setChunk, chunk.Id(), chunk.Record()), 0) << size << " bytes";
        effect.AnswerRequests (effectHost);
        EXPECT_NEAR (effect.Value ("vmLevel"), level, 1e-6) << size << " bytes";
    }

    EXPECT_EQ (effect.Call (AaxHostSide::EffectEntry::uninitialize), 0);
}

// A damaged session's controls chunk may hold a value that is not a number: the parameter
// keeps its value, and the effect plays on with finite output.
TEST_F (AaxModuleSession, AControlsChunkValueThatIsNotANumberLeavesItsParameterAlone)
{
    using AaxHostSide::FourCharacters;
    AaxEffectHost effectHost (host, "host");
    AaxEffect effect (CreateEffectRoutine());
    ASSERT_EQ (effect.Call (AaxHostSide::EffectEntry::attachToHost, effectHost.Unknown()), 0);

    const auto own = effect.ReadChunk (FourCharacters ("elck"));
    std::vector<uint8_t> data (own.Data(), own.Data() + own.Size());

    // Level's entry: the tag and identifier with their terminator and padding (12 bytes), then
    // the double's 8 bytes, most significant first.
    const std::string level ("d_vmLevel", 10);
    const auto entry = std::search (data.begin(), data.end(), level.begin(), level.end());
    ASSERT_NE (entry, data.end());
    const uint8_t notANumber[] { 0x7f, 0xf8, 0, 0, 0, 0, 0, 0 };
    std::copy (std::begin (notANumber), std::end (notANumber), entry + 12);

    effect.Automate (effectHost, "vmLevel", 0.25);
    AaxHostSide::Chunk chunk (FourCharacters ("elck"), data);
    EXPECT_EQ (effect.Call (AaxHostSide::EffectEntry::setChunk, chunk.Id(), chunk.Record()), 0);
    effect.AnswerRequests (effectHost);
    EXPECT_NEAR (effect.Value ("vmLevel"), 0.25, 1e-6);

    AaxContext context (Component(), effectHost, blockSize);
    context.Reset (effect);
    const auto out = playAax (context, 1.0);
    EXPECT_TRUE (std::all_of (out.begin(), out.end(), [] (double x) { return std::isfinite (x); }));

    effect.Automate (effectHost, "vmLevel", 1.0);
    effect.Automate (effectHost, "vmHPF", 1.0);
    expectSubToneOfKeyA (playAax (context, 3.0));

    EXPECT_EQ (effect.Call (AaxHostSide::EffectEntry::uninitialize), 0);
}

/** The editor starts its real update query; only a network of our own keeps it here. A test
    that opens the editor says so first, in its own body, so that the skip ends the test before
    it captures or checks anything. */
#define SKIP_WITHOUT_A_NETWORK_OF_OUR_OWN() \
    if (! networkFailure.empty()) \
        GTEST_SKIP() << "no network of our own for the editor's update query: " << networkFailure

/** A whole editor session as a host runs one: an effect, its GUI attached and shown in a host
    window, checked against the editor's own pictures, then taken down again. With `louder`,
    the host also changes Level to 0.8 and the editor must follow. */
void AaxModuleSession::RunEditorSession (const juce::Image& idle, const juce::Image* louder)
{
    using namespace AaxHostSide;
    constexpr AAX_GUID guiV1 = AAX::GuidFromText ("964E323D-424C-5E1A-2227-282423222E1E");
    constexpr AAX_GUID viewContainerV1 = AAX::GuidFromText ("22DA0BBC-D550-4D5E-8CC6-734483B8837F");
    constexpr int32_t nativeWindowKind = 3;

    X11HostWindow window (idle.getWidth(), idle.getHeight());
    ASSERT_TRUE (window.isOpen());

    AaxEffectHost effectHost (host, "host");
    AaxEffect effect (CreateEffectRoutine());
    ASSERT_EQ (effect.Call (EffectEntry::attachToHost, effectHost.Unknown()), 0);

    void* gui = nullptr;
    auto* const made = reinterpret_cast<void* (*)()> (CreateGuiRoutine())();
    ASSERT_NE (made, nullptr);
    ASSERT_EQ (CallEntry<int32_t> (made, GuiEntry::queryInterface, &guiV1, &gui), 0);

    GuiHostObject guiHost (*effectHost.Unknown(), effect);
    EXPECT_EQ (CallEntry<int32_t> (gui, GuiEntry::attachToHost, static_cast<IACFUnknown*> (&guiHost)), 0);

    float size[2] { 0.0f, 0.0f };   // vertical, horizontal
    EXPECT_EQ (CallEntry<int32_t> (gui, GuiEntry::viewSize, size), 0);
    EXPECT_EQ (size[0], 640.0f);
    EXPECT_EQ (size[1], 480.0f);
    EXPECT_EQ (CallEntry<int32_t> (gui, GuiEntry::viewSize, static_cast<void*> (nullptr)), -20044) << "no place for the size";

    auto& container = host.AddObject ("view container");
    container.Grant (viewContainerV1, "view")
        .On<3> ([] { return nativeWindowKind; })
        .On<4> ([&window] { return reinterpret_cast<void*> (window.id()); })
        .On<5> ([] (uint32_t* modifiers) { *modifiers = 0; return 0; })
        .Answer<6, void*> (0)
        .Answer<7, const char*, uint32_t> (0)
        .Answer<8, const char*, uint32_t> (0)
        .Answer<9, const char*, uint32_t> (0);

    EXPECT_EQ (CallEntry<int32_t> (gui, GuiEntry::assignViewContainer, container.Unknown()), 0);
    EXPECT_EQ (window.children().size(), 1u) << "the editor's window goes into the host's";

    // Once its intro has run, the editor shows what it draws on its own.
    EXPECT_EQ (waitUntilShown (window, idle, 20000), 0);

    // A control surface's highlight reaches the editor while it is running.
    EXPECT_EQ (CallEntry<int32_t> (gui, GuiEntry::highlight, "vmLevel", true, int32_t { 0 }), 0);

    if (louder != nullptr)
    {
        // Its timer picks up a value the host changed.
        effect.Automate (effectHost, "vmLevel", 0.8);
        EXPECT_EQ (waitUntilShown (window, *louder, 5000), 0);
    }

    EXPECT_EQ (CallEntry<int32_t> (gui, GuiEntry::assignViewContainer, static_cast<IACFUnknown*> (nullptr)), 0);
    EXPECT_TRUE (window.children().empty());
    EXPECT_EQ (CallEntry<int32_t> (gui, GuiEntry::detachFromHost), 0);
    EXPECT_EQ (CallEntry<uint32_t> (gui, GuiEntry::release), 0u);
    EXPECT_EQ (effect.Call (EffectEntry::uninitialize), 0);
    EXPECT_EQ (effectHost.References(), 0) << "every host object the effect and its GUI took went back";
}

TEST_F (AaxModuleSession, TheEditorLivesInTheHostsWindowPaintsAndFollowsTheHost)
{
    SKIP_WITHOUT_A_NETWORK_OF_OUR_OWN();

    const auto idle = editorSnapshot ({});
    const auto louder = editorSnapshot ({ "Level=0.8" });
    ASSERT_TRUE (idle.isValid() && louder.isValid());

    // A host thread's X errors, made all through, go to the host's handler, every one of
    // them, while the module sets up its display and shows its editor.
    RefusedXRequests refused;
    ASSERT_TRUE (refused.isOpen());
    refused.waitForMore (20);

    // The editor's update query fails here without a network; it must say nothing about it.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RunEditorSession (idle, &louder);
    const auto printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ (printed, "");

    refused.stop();
    EXPECT_EQ (refused.seen(), refused.made());
}

TEST_F (AaxModuleSession, ADesktopSettingsQueryThatOutlastsItsTimeLeavesTheHostNoChild)
{
    SKIP_WITHOUT_A_NETWORK_OF_OUR_OWN();

    if (! juce::File ("/usr/bin/gsettings").existsAsFile())
        GTEST_SKIP() << "no desktop settings to ask";

    const auto idle = editorSnapshot ({});
    ASSERT_TRUE (idle.isValid());

    // The editor asks the desktop's settings for its theme; on a loaded machine the answer can
    // come long after the editor stopped waiting for it.
    const PrivateNetwork::ScopedFileView lateSettings ("/usr/bin/gsettings", "#!/bin/sh\nexec sleep 10\n", true);
    ASSERT_EQ (lateSettings.failure(), "");

    const auto childrenBefore = childProcesses();
    RunEditorSession (idle, nullptr);

    for (const auto& child : childProcesses())
        EXPECT_EQ (childrenBefore.count (child), 1u) << "child process " << child;
}

TEST_F (AaxModuleSession, EachCycleEndsWithNothingOfTheModuleLeftAndTheNextStartsClean)
{
    SKIP_WITHOUT_A_NETWORK_OF_OUR_OWN();

    const auto idle = editorSnapshot ({});
    ASSERT_TRUE (idle.isValid());
    const auto threadsBefore = processThreads();

    for (int cycle = 1; cycle <= 2; ++cycle)
    {
        SCOPED_TRACE ("cycle " + std::to_string (cycle));

        if (module == nullptr)
        {
            ASSERT_NO_FATAL_FAILURE (Load());
        }

        RunEditorSession (idle, nullptr);

        // The editor's message thread and its update query went with the last object.
        EXPECT_EQ (processThreads(), threadsBefore);
        ExpectCleanUnload();
    }
}

TEST_F (AaxModuleSession, EffectsAndGuisComingAndGoingOnTwoThreadsAtOnceLeaveNothingBehind)
{
    SKIP_WITHOUT_A_NETWORK_OF_OUR_OWN();

    using namespace AaxHostSide;
    constexpr AAX_GUID guiV1 = AAX::GuidFromText ("964E323D-424C-5E1A-2227-282423222E1E");
    constexpr int rounds = 300;

    const auto threadsBefore = processThreads();
    auto* const createEffect = CreateEffectRoutine();
    auto* const createGui = reinterpret_cast<void* (*)()> (CreateGuiRoutine());
    std::atomic<int> failedCalls { 0 };

    // Each host thread makes an effect and its GUI and takes both down again, over and over,
    // so that the last object of the module often goes on one thread while the other thread
    // makes the first one anew.
    const auto hostThread = [&]
    {
        ScriptedAax::Host threadHost;
        AaxEffectHost effectHost (threadHost, "host");

        for (int round = 0; round < rounds; ++round)
        {
            AaxEffect effect (createEffect);
            failedCalls += effect.IsValid() && effect.Call (EffectEntry::attachToHost, effectHost.Unknown()) == 0 ? 0 : 1;

            void* gui = nullptr;
            auto* const made = createGui();
            failedCalls += made != nullptr && CallEntry<int32_t> (made, GuiEntry::queryInterface, &guiV1, &gui) == 0 ? 0 : 1;

            if (gui == nullptr)
                continue;

            GuiHostObject guiHost (*effectHost.Unknown(), effect);
            failedCalls += CallEntry<int32_t> (gui, GuiEntry::attachToHost, static_cast<IACFUnknown*> (&guiHost)) == 0 ? 0 : 1;

            // Answered under the message manager's lock, which the module's message thread grants.
            float size[2] { 0.0f, 0.0f };
            failedCalls += CallEntry<int32_t> (gui, GuiEntry::viewSize, size) == 0 && size[0] == 640.0f ? 0 : 1;

            failedCalls += CallEntry<int32_t> (gui, GuiEntry::detachFromHost) == 0 ? 0 : 1;
            failedCalls += CallEntry<uint32_t> (gui, GuiEntry::release) == 0u ? 0 : 1;
            failedCalls += effect.Call (EffectEntry::uninitialize) == 0 ? 0 : 1;
        }
    };

    std::thread first (hostThread), second (hostThread);
    first.join();
    second.join();

    EXPECT_EQ (failedCalls, 0);

    // With the last object the message thread went, and the module's JUCE with it.
    EXPECT_EQ (processThreads(), threadsBefore);
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Before any thread starts: a network namespace applies to the whole process. No name
    // resolves to this machine, so the editor's query fails here, at once and quietly.
    networkFailure = PrivateNetwork::enter ("");

    // On the display for good before the module or a helper connects, as a DAW is.
    X11HostWindow::connectHost();

    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
