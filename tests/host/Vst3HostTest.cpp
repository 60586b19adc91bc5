// Loads the built Vellomaric.vst3 through JUCE's VST3 hosting and drives it as a DAW:
// scan, instantiate, inspect parameters and layouts, play audio and MIDI, save and restore.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstunits.h"

#include "support/HostileStateBlocks.h"
#include "support/Signals.h"
#include "support/Vst3Module.h"

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    struct Vst3Host : ::testing::Test
    {
        void SetUp() override
        {
            juce::OwnedArray<juce::PluginDescription> found;
            format.findAllTypesForFile (found, vst3ModuleToScan().getFullPathName());
            // Exactly one description must come from the module file; any other count stops the
            // test here, before description is read, and the message names the path that was
            // scanned.
            ASSERT_EQ (found.size(), 1) << vst3ModuleToScan().getFullPathName();
            description = *found[0];
        }

        // On failure this records a non-fatal failure with JUCE's error text and returns null, so
        // each caller still needs its own ASSERT_NE before using the instance.
        std::unique_ptr<juce::AudioPluginInstance> instantiate()
        {
            juce::String error;
            auto instance = format.createInstanceFromDescription (description, rate, blockSize, error);
            EXPECT_NE (instance, nullptr) << error;
            return instance;
        }

        // Returns the first parameter whose name, cut to 100 characters, equals the given one, or
        // null when none does.
        static juce::AudioProcessorParameter* parameter (juce::AudioProcessor& p, const juce::String& name)
        {
            for (auto* candidate : p.getParameters())
                if (candidate->getName (100) == name)
                    return candidate;

            return nullptr;
        }

        /** Plays a 40 Hz low-band tone and returns the left channel of the last second. */
        template <typename Sample>
        static std::vector<double> play (juce::AudioProcessor& p, double seconds, juce::MidiBuffer firstBlockMidi = {})
        {
            // Only whole blocks are played. For 3 seconds, total is 144000 samples: 281 blocks of
            // 512 cover 143872 samples, and the last 128 are never played.
            const auto total = (int) (seconds * rate);
            const auto input = signals::sine (40.0, 0.5, rate, total);
            std::vector<double> out;
            juce::AudioBuffer<Sample> buffer (2, blockSize);

            for (int start = 0; start + blockSize <= total; start += blockSize)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, (Sample) input[(size_t) (start + i)]);

                // processBlock takes the MIDI buffer by reference, so each block gets its own
                // copy. The caller's events go into the first block only.
                auto midi = start == 0 ? firstBlockMidi : juce::MidiBuffer();
                p.processBlock (buffer, midi);

                // Keeps each block that starts within the last rate samples. With total 144000
                // that means starts from 96256 to 143360: 93 blocks, or 47616 samples.
                if (start >= total - (int) rate)
                    for (int i = 0; i < blockSize; ++i)
                        out.push_back ((double) buffer.getSample (0, i));
            }

            return out;
        }

        /** The plug-in's settings element, read from the component state of a host preset. */
        static std::unique_ptr<juce::XmlElement> pluginSettings (juce::AudioPluginInstance& instance)
        {
            // The preset stays empty unless the instance is a VST3 client. The searches below then
            // find nothing, and the function returns null.
            struct Visitor : juce::ExtensionsVisitor
            {
                void visitVST3Client (const VST3Client& client) override { preset = client.getPreset(); }
                juce::MemoryBlock preset;
            } visitor;

            instance.getExtensions (visitor);
            const std::string bytes (static_cast<const char*> (visitor.preset.getData()), visitor.preset.getSize());
            // Takes the first settings element up to the first "/>" after it, so only a
            // self-closing element is read. If start is npos, the second find starts at npos and
            // also gives npos.
            const auto start = bytes.find ("<MYPLUGINSETTINGS");
            const auto end = bytes.find ("/>", start);

            if (start == std::string::npos || end == std::string::npos)
                return {};

            // end + 2 keeps the closing "/>" in the text handed to the parser.
            return juce::parseXML (juce::String (bytes.substr (start, end + 2 - start)));
        }

        // The same format object both scans in SetUp and creates every instance in instantiate.
        juce::VST3PluginFormat format;
        juce::PluginDescription description;
    };
}

TEST_F (Vst3Host, ScanFindsTheEffectWithItsIdentity)
{
    EXPECT_EQ (description.name, "Vellomaric");
    EXPECT_EQ (description.manufacturerName, "KARVO-AUDIO");
    EXPECT_EQ (description.version, "1.0.6");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    // The scan reports the default layout, two channels in and out, which matches the stereo case
    // accepted below.
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (Vst3Host, OffersFiveAutomatableParametersWithTheirDefaults)
{
    auto instance = instantiate();
    ASSERT_NE (instance, nullptr);

    // Defaults are normalised values from 0 to 1, and a fresh instance's current value must equal
    // its default.
    const struct { const char* name; float defaultValue; } expected[] = {
        { "Enable", 1.0f }, { "Level", 0.5f }, { "Drive", 0.0f }, { "HPF", 0.0f }, { "Key", 0.8f },
    };

    for (const auto& e : expected)
    {
        auto* p = parameter (*instance, e.name);
        ASSERT_NE (p, nullptr) << e.name;
        EXPECT_TRUE (p->isAutomatable()) << e.name;
        EXPECT_NEAR (p->getDefaultValue(), e.defaultValue, 1e-6f) << e.name;
        EXPECT_NEAR (p->getValue(), e.defaultValue, 1e-6f) << e.name;
    }

    // No MIDI-controller stand-ins and no program selector: the five, plus the host's bypass.
    EXPECT_LE (instance->getParameters().size(), 6);
    // MIDI input is needed for the note-on that moves Key in NoteOnMovesTheKeyAndTheTone.
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
}

TEST_F (Vst3Host, EveryProgramInTheModulesProgramListsHasAName)
{
    auto instance = instantiate();
    ASSERT_NE (instance, nullptr);

    // What the format's validator walks: every program of every program list must be named.
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            // If the component does not answer for IUnitInfo, names stays empty and the check
            // below fails.
            Steinberg::FUnknownPtr<Steinberg::Vst::IUnitInfo> unitInfo (client.getIComponentPtr());

            if (! unitInfo)
                return;

            for (Steinberg::int32 list = 0; list < unitInfo->getProgramListCount(); ++list)
            {
                Steinberg::Vst::ProgramListInfo info {};
                EXPECT_EQ (unitInfo->getProgramListInfo (list, info), Steinberg::kResultOk);

                for (Steinberg::int32 program = 0; program < info.programCount; ++program)
                {
                    Steinberg::Vst::String128 name {};
                    EXPECT_EQ (unitInfo->getProgramName (info.id, program, name), Steinberg::kResultOk);
                    // String128 holds UTF-16 text, read here through JUCE's UTF-16 pointer.
                    names.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))));
                }
            }
        }

        juce::StringArray names;
    } visitor;

    instance->getExtensions (visitor);
    // Joining with "|" makes the count visible: a single program named Default gives exactly
    // "Default", while a second program or an empty name would give something like "Default|".
    EXPECT_EQ (visitor.names.joinIntoString ("|").toStdString(), "Default") << "one program, and it has a name";
}

TEST_F (Vst3Host, AcceptsOnlyMatchingMonoAndStereoLayouts)
{
    auto instance = instantiate();
    ASSERT_NE (instance, nullptr);

    using Set = juce::AudioChannelSet;
    // Only layouts with the same channel count on input and output are accepted; the mixed cases
    // must be refused.
    const struct { Set in, out; bool accepted; } cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (instance->checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST_F (Vst3Host, LowBandInputBringsTheSubToneAtTheKeyFundamental)
{
    auto instance = instantiate();
    ASSERT_NE (instance, nullptr);
    // Both parameters are set to their top value before prepareToPlay, so the whole run plays with
    // them.
    parameter (*instance, "Level")->setValueNotifyingHost (1.0f);
    parameter (*instance, "HPF")->setValueNotifyingHost (1.0f);
    instance->prepareToPlay (rate, blockSize);

    const auto out = play<float> (*instance, 3.0);
    // Searches for the strongest frequency between 20 and 80 Hz. With Key at its default, the peak
    // must sit at 55 Hz within half a hertz.
    EXPECT_NEAR (signals::peakFrequency (out.data(), (int) out.size(), rate, 20.0, 80.0, 0.25), 55.0, 0.5);
    EXPECT_GT (signals::toneAmplitude (out.data(), (int) out.size(), 55.0, rate), 0.05);

    instance->releaseResources();
}

TEST_F (Vst3Host, NoteOnMovesTheKeyAndTheTone)
{
    auto instance = instantiate();
    ASSERT_NE (instance, nullptr);
    parameter (*instance, "Level")->setValueNotifyingHost (1.0f);
    parameter (*instance, "HPF")->setValueNotifyingHost (1.0f);

    // Hosts that process in double precision hand 64-bit blocks straight through.
    ASSERT_TRUE (instance->supportsDoublePrecisionProcessing());
    // Precision is chosen before prepareToPlay, and play<double> then feeds 64-bit buffers.
    instance->setProcessingPrecision (juce::AudioProcessor::doublePrecision);
    instance->prepareToPlay (rate, blockSize);

    juce::MidiBuffer midi;
    // Note 62 is D at about 293.66 Hz, on MIDI channel 3 at sample 10 of the first block. Three
    // octaves down, 293.66 / 8 gives the 36.71 Hz peak expected below.
    midi.addEvent (juce::MidiMessage::noteOn (3, 62, (juce::uint8) 100), 10);   // D
    const auto out = play<double> (*instance, 3.0, midi);

    // The plug-in's own state, as the host would store it in a preset, holds the new key.
    const auto settings = pluginSettings (*instance);
    ASSERT_NE (settings, nullptr);
    EXPECT_NEAR (settings->getDoubleAttribute ("vmKey"), 0.182, 1e-6);
    EXPECT_NEAR (signals::peakFrequency (out.data(), (int) out.size(), rate, 20.0, 80.0, 0.25), 36.71, 0.5);

    instance->releaseResources();
}

TEST_F (Vst3Host, StateSavedByTheHostRestoresIntoAFreshInstance)
{
    auto first = instantiate();
    ASSERT_NE (first, nullptr);

    const struct { const char* name; float value; } settings[] = {
        { "Enable", 0.0f }, { "Level", 0.25f }, { "Drive", 0.6f }, { "HPF", 0.3f }, { "Key", 0.091f },
    };

    for (const auto& s : settings)
        parameter (*first, s.name)->setValueNotifyingHost (s.value);

    juce::MemoryBlock state;
    // The state is taken and the first instance destroyed before the second is made, so the second
    // holds nothing from the first except the saved bytes.
    first->getStateInformation (state);
    first.reset();

    auto second = instantiate();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());

    // Every value, including Enable at 0, must come back within 1e-6 of what was set.
    for (const auto& s : settings)
        EXPECT_NEAR (parameter (*second, s.name)->getValue(), s.value, 1e-6f) << s.name;
}

// A damaged or hostile session hands the plug-in state whose text declares entities for the
// XML reader to expand. Each restore returns at once and changes nothing; the plug-in works on.
TEST_F (Vst3Host, HostileStateReturnsAtOnceAndThePluginWorksOn)
{
    auto instance = instantiate();
    ASSERT_NE (instance, nullptr);
    auto* level = parameter (*instance, "Level");
    level->setValueNotifyingHost (0.25f);

    for (const auto& row : HostileStateBlocks::rows)
    {
        // The host's own state: the component's block in base64, as JUCE's hosting stores it.
        const auto block = HostileStateBlocks::blockFor (row.text);
        juce::XmlElement hostState ("VST3PluginState");
        hostState.createNewChildElement ("IComponent")->addTextElement (juce::MemoryBlock (block.data(), block.size()).toBase64Encoding());
        juce::MemoryBlock stored;
        // The same binary wrapping that getStateInformation produces, so setStateInformation takes
        // the usual host path to the component.
        juce::AudioProcessor::copyXmlToBinary (hostState, stored);

        // Each restore runs under a ten-second limit given to timedOrExit, whose returned duration
        // is kept.
        const auto took = HostileStateBlocks::timedOrExit (std::string ("restoring ") + row.name, std::chrono::seconds (10), [&]
        {
            instance->setStateInformation (stored.getData(), (int) stored.getSize());
        });

        // The duration goes into the test report as a property named after the row.
        RecordProperty (std::string (row.name) + ", microseconds", (int) took.count());
        // Level was set to 0.25 before any restore, so any row that changed state shows up here.
        EXPECT_NEAR (level->getValue(), 0.25f, 1e-6f) << row.name;
    }

    // After every hostile row, the instance must still take parameter changes and play the same 55
    // Hz tone as LowBandInputBringsTheSubToneAtTheKeyFundamental.
    level->setValueNotifyingHost (1.0f);
    parameter (*instance, "HPF")->setValueNotifyingHost (1.0f);
    EXPECT_NEAR (level->getValue(), 1.0f, 1e-6f);

    instance->prepareToPlay (rate, blockSize);
    const auto out = play<float> (*instance, 3.0);
    EXPECT_NEAR (signals::peakFrequency (out.data(), (int) out.size(), rate, 20.0, 80.0, 0.25), 55.0, 0.5);
    EXPECT_GT (signals::toneAmplitude (out.data(), (int) out.size(), 55.0, rate), 0.05);
    instance->releaseResources();
}
