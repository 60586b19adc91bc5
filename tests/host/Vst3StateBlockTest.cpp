// A host of our own hands the built module's component stored state through the VST3
// interfaces alone, as a session or preset file brings it back: in every layout the
// component reads, as JUCE's wrapper and the plug-in write them, and the same layouts
// damaged. The blocks are built here from the layouts themselves, not from the module's code.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include "support/HostileStateBlocks.h"
#include "support/RawHostedVst3Effect.h"
#include "support/Signals.h"
#include "support/Vst3ByteStream.h"
#include "support/Vst3Module.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;

    using Bytes = ByteStream::Bytes;

    //==============================================================================
    // The layouts, built from their descriptions.

    Bytes operator+ (Bytes a, const Bytes& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    Bytes text (const std::string& s)            { return Bytes (s.begin(), s.end()); }
    Bytes zeros (size_t n)                       { return Bytes (n, 0); }

    Bytes bigEndian32 (uint32_t v)
    {
        return { (uint8_t) (v >> 24), (uint8_t) (v >> 16), (uint8_t) (v >> 8), (uint8_t) v };
    }

    Bytes littleEndian (uint64_t v, int numBytes)
    {
        Bytes b;

        for (int i = 0; i < numBytes; ++i)
            b.push_back ((uint8_t) (v >> (8 * i)));

        return b;
    }

    /** The plug-in's own block: "VC2!", the text's length, the text and a zero byte. */
    Bytes pluginBlock (const std::string& xml)   { return HostileStateBlocks::blockFor (xml.c_str()); }

    /** A value tree's binary form of a name: its bytes and a zero. */
    Bytes name (const std::string& s)            { return text (s) + zeros (1); }

    /** The private data a wrapper keeps for the host: a tree "JUCEPrivateData" holding one
        property, Bypass, a boolean var (size 1, then the marker 2 for true or 3 for false). */
    Bytes bypassTree (bool bypassed)
    {
        return name ("JUCEPrivateData") + Bytes { 1, 1 } + name ("Bypass")
             + Bytes { 1, 1, (uint8_t) (bypassed ? 2 : 3) } + Bytes { 0 };
    }

    /** What a wrapper appends to the plug-in's block: eight zero bytes, the private data, its
        size as a little-endian 64-bit number, and the identifier. */
    Bytes trailer (const Bytes& privateData, uint64_t declaredSize)
    {
        return zeros (8) + privateData + littleEndian (declaredSize, 8) + text ("JUCEPrivateData");
    }

    Bytes trailer (const Bytes& privateData)     { return trailer (privateData, privateData.size()); }

    /** A VST2 bank of one opaque chunk: 'CcnK', the size of the rest, 'FBCh', version 2, the
        plug-in's ID and version, no programs, 128 reserved bytes, the chunk's size and the
        chunk, all big-endian. */
    Bytes bank (const Bytes& chunk, uint32_t declaredChunkSize)
    {
        return text ("CcnK") + bigEndian32 ((uint32_t) (152 + chunk.size())) + text ("FBCh") + bigEndian32 (2)
             + text ("Jpez") + bigEndian32 (0x10006) + bigEndian32 (0) + zeros (128)
             + bigEndian32 (declaredChunkSize) + chunk;
    }

    Bytes bank (const Bytes& chunk)              { return bank (chunk, (uint32_t) chunk.size()); }

    /** The bank behind the header a VST3 host keeps for a VST2 replacement: 'VstW', the
        header's length after these eight bytes, its version and the host's bypass. */
    Bytes vstW (const Bytes& rest)
    {
        return text ("VstW") + bigEndian32 (8) + bigEndian32 (1) + bigEndian32 (0) + rest;
    }

    /** A .vstpreset file holding a component chunk: 'VST3', version 1, a class ID of 32
        characters, the chunk list's offset, the chunk, then 'List', one entry: 'Comp', the
        chunk's offset and size (64-bit, little-endian). */
    Bytes presetFile (const Bytes& chunk, int64_t chunkOffset, int64_t chunkSize)
    {
        constexpr int64_t headerSize = 48;
        return text ("VST3") + littleEndian (1, 4) + text (std::string (32, 'A'))
             + littleEndian ((uint64_t) headerSize + chunk.size(), 8) + chunk
             + text ("List") + littleEndian (1, 4)
             + text ("Comp") + littleEndian ((uint64_t) chunkOffset, 8) + littleEndian ((uint64_t) chunkSize, 8);
    }

    Bytes presetFile (const Bytes& chunk)        { return presetFile (chunk, 48, (int64_t) chunk.size()); }

    /** A private-data tree nested `depth` levels deep: each level a tree of no properties
        and one child. */
    Bytes nestedTree (int depth)
    {
        const Bytes level { 't', 0, 0, 1, 1 }, innermost { 't', 0, 0, 0 };
        Bytes b;

        for (int i = 0; i < depth; ++i)
            b.insert (b.end(), level.begin(), level.end());

        return b + innermost;
    }

    /** The largest count the compressed form holds: four bytes, 2^31 - 1. */
    const Bytes hugeCount { 4, 0xff, 0xff, 0xff, 0x7f };

    //==============================================================================
    /** What the component keeps: the five parameters, as the plug-in's block holds them, and
        the host's bypass, as the 'VstW' header it writes says. */
    struct Settings
    {
        double enable = -1, level = -1, drive = -1, hpf = -1, key = -1;
        int bypass = -1;

        // A value goes through the parameter's range on its way in, and may come back a
        // float's step away (HPF's 0.75 comes back as 0.75000006).
        bool operator== (const Settings& o) const
        {
            const auto matches = [] (double a, double b) { return std::abs (a - b) <= 1e-6; };
            return matches (enable, o.enable) && matches (level, o.level) && matches (drive, o.drive)
                && matches (hpf, o.hpf) && matches (key, o.key) && bypass == o.bypass;
        }
    };

    std::ostream& operator<< (std::ostream& out, const Settings& s)
    {
        return out << std::setprecision (17) << "{ Enable " << s.enable << ", Level " << s.level << ", Drive " << s.drive
                   << ", HPF " << s.hpf << ", Key " << s.key << ", bypass " << s.bypass << " }";
    }

    Settings settingsIn (const Bytes& saved)
    {
        Settings s;
        const std::string all (saved.begin(), saved.end());
        const auto start = all.find ("<MYPLUGINSETTINGS");
        const auto end = all.find ("/>", start);

        if (saved.size() >= 16 && all.compare (0, 4, "VstW") == 0)
            s.bypass = saved[15];

        if (start == std::string::npos || end == std::string::npos)
            return s;

        if (const auto xml = juce::parseXML (juce::String (all.substr (start, end + 2 - start))))
        {
            s.enable = xml->getDoubleAttribute ("vmEnable", -1);
            s.level = xml->getDoubleAttribute ("vmLevel", -1);
            s.drive = xml->getDoubleAttribute ("vmDrive", -1);
            s.hpf = xml->getDoubleAttribute ("vmHPF", -1);
            s.key = xml->getDoubleAttribute ("vmKey", -1);
        }

        return s;
    }

    Bytes savedState (RawHostedEffect& effect)
    {
        ByteStream stream;
        EXPECT_EQ (effect.getComponent().getState (&stream), kResultOk);
        return stream.bytes;
    }

    Settings settingsOf (RawHostedEffect& effect)    { return settingsIn (savedState (effect)); }

    tresult restore (RawHostedEffect& effect, const Bytes& block, bool answersSize = true)
    {
        ByteStream stream (block, answersSize);
        return effect.getComponent().setState (&stream);
    }

    /** Settings none of which is a default, so that a reset shows. */
    const std::string knownXml = "<MYPLUGINSETTINGS vmEnable=\"0\" vmLevel=\"0.25\" vmDrive=\"0.5\" vmHPF=\"0.75\" vmKey=\"0.125\"/>";
    const Settings known { 0.0, 0.25, 0.5, 0.75, 0.125, 0 };
    const Settings knownBypassed { 0.0, 0.25, 0.5, 0.75, 0.125, 1 };

    /** The layout the module writes: the plug-in's block and the host's bypass, in a bank
        behind the 'VstW' header. */
    Bytes asTheModuleWrites (const Bytes& plugin, bool bypassed)
    {
        return vstW (bank (plugin + trailer (bypassTree (bypassed))));
    }

    /** Plays a tone through the effect and says whether everything came back finite and not silent. */
    bool processesAudio (RawHostedEffect& effect)
    {
        const auto input = signals::sine (40.0, 0.5, rate, 8 * blockSize);
        std::vector<float> left (blockSize), right (blockSize), outLeft (blockSize), outRight (blockSize);
        std::vector<float*> inputs { left.data(), right.data() }, outputs { outLeft.data(), outRight.data() };
        std::vector<double> played;

        for (int block = 0; block < 8; ++block)
        {
            for (int i = 0; i < blockSize; ++i)
                left[(size_t) i] = right[(size_t) i] = (float) input[(size_t) (block * blockSize + i)];

            if (effect.process (inputs, outputs) != kResultOk)
                return false;

            played.insert (played.end(), outLeft.begin(), outLeft.end());
        }

        const auto allFinite = std::all_of (played.begin(), played.end(), [] (double x) { return std::isfinite (x); });
        return allFinite && signals::rms (played.data(), (int) played.size()) > 0.01;
    }

    //==============================================================================
    struct DamagedBlock
    {
        std::string id;             // the test's name
        std::string description;
        Bytes block;
        Settings after;             // what the component keeps afterwards
    };

    std::ostream& operator<< (std::ostream& out, const DamagedBlock& row) { return out << row.description; }

    std::vector<DamagedBlock> damagedBlocks()
    {
        const auto plugin = pluginBlock (knownXml);
        const auto entityText = HostileStateBlocks::rows[1].text;
        const auto notUtf8 = pluginBlock ("<MYPLUGINSETTINGS vmLevel=\"0.9\" vmDrive=\"\xff\xfe\"/>");

        return {
            { "VstWHeaderLengthPastTheBlock", "'VstW' whose header length 0x3ffffff8 runs past its 16 bytes",
              text ("VstW") + bigEndian32 (0x3ffffff8) + bigEndian32 (1) + bigEndian32 (0), known },
            { "BankChunkSizeWithTopBitSet", "bank whose chunk size is 0x80000000",
              vstW (bank (plugin, 0x80000000u)), known },
            { "PresetChunkListPastTheFile", ".vstpreset file whose chunk list lies 2 GB past its end",
              text ("VST3") + littleEndian (1, 4) + text (std::string (32, 'A')) + littleEndian (0x7ffffff0, 8), known },
            { "PresetChunkBeforeTheFile", ".vstpreset file whose component chunk starts 1 TB before it, its end inside",
              presetFile (asTheModuleWrites (plugin, true), -(int64_t (1) << 40), (int64_t (1) << 40) + 48), known },
            { "PrivateDataSizePastTheBlock", "private data declaring 2^40 + 64 bytes after the plug-in's block",
              plugin + trailer ({}, (uint64_t (1) << 40) + 64), known },
            { "PrivateDataNested100000Deep", "private data holding a value tree nested 100,000 levels deep",
              plugin + trailer (nestedTree (100000)), known },
            { "PrivateDataWithHugeChildCount", "private data whose tree declares 2^30 children (room for them is 12 GB) and holds one",
              plugin + trailer (name ("JUCEPrivateData") + Bytes { 0, 4, 0, 0, 0, 0x40 } + name ("t") + Bytes { 0, 0 }), known },
            { "PrivateDataWithHugePropertyCount", "private data whose tree declares 2^31 - 1 properties",
              plugin + trailer (name ("JUCEPrivateData") + hugeCount), known },
            { "PrivateDataWithHugeArray", "private data whose Bypass is an array of 2^31 - 1 elements",
              plugin + trailer (name ("JUCEPrivateData") + Bytes { 1, 1 } + name ("Bypass") + Bytes { 1, 1, 7 } + hugeCount + Bytes { 0 }), known },

            // The plug-in refuses its part; the host's bypass beside it still applies.
            { "EntityBlockWithBypass", "plug-in block declaring entities, private data with Bypass = 1",
              asTheModuleWrites (pluginBlock (entityText), true), knownBypassed },
            { "NotUtf8BlockWithBypass", "plug-in block with bytes that are not UTF-8, private data with Bypass = 1",
              asTheModuleWrites (notUtf8, true), knownBypassed },
        };
    }

    struct Vst3DamagedState : ::testing::TestWithParam<DamagedBlock> {};
}

// Each block returns promptly and leaves what it cannot read alone: the five parameters stay
// as they were, and so does the bypass unless readable private data sets it. The effect plays on.
TEST_P (Vst3DamagedState, IsRefusedAndTheEffectPlaysOn)
{
    const auto& row = GetParam();
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();
    RawHostedEffect effect (*module.factory, 2, Vst::kSample32, rate, blockSize);
    ASSERT_TRUE (effect.ready);

    ASSERT_EQ (restore (effect, asTheModuleWrites (pluginBlock (knownXml), false)), kResultTrue);
    ASSERT_EQ (settingsOf (effect), known);

    HostileStateBlocks::timedOrExit ("restoring " + row.description, std::chrono::seconds (10), [&]
    {
        restore (effect, row.block);
    });

    EXPECT_EQ (settingsOf (effect), row.after);
    EXPECT_TRUE (processesAudio (effect));
}

INSTANTIATE_TEST_SUITE_P (Layouts, Vst3DamagedState, ::testing::ValuesIn (damagedBlocks()),
                          [] (const auto& row) { return row.param.id; });

// A project saved onto a full disk, or by a host that crashed while saving, comes back cut
// short. Cut inside the plug-in's start tag, a block is refused and all five parameters stay
// as they were (JUCE's reader took a value cut after its opening quote for 0, and applied the
// values before it); cut after the tag, the component reads all five or none.
TEST (Vst3State, ABlockCutAtAnyByteReadsAllOrNoneOfTheFiveParameters)
{
    const auto plugin = pluginBlock ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + knownXml);
    const auto before = pluginBlock ("<MYPLUGINSETTINGS vmEnable=\"1\" vmLevel=\"0.6\" vmDrive=\"0.3\" vmHPF=\"0.2\" vmKey=\"0.9\"/>");
    const Settings beforeSettings { 1.0, 0.6, 0.3, 0.2, 0.9, 0 };

    const struct { const char* name; Bytes block; } layouts[] = {
        { "the plug-in's block", plugin },
        { "a bank", bank (plugin) },
        { "a bank behind the 'VstW' header", vstW (bank (plugin)) },
        { "the plug-in's block and private data", plugin + trailer (bypassTree (true)) },
    };

    const auto fiveOf = [] (Settings s) { s.bypass = -1; return s; };

    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();
    RawHostedEffect effect (*module.factory, 2, Vst::kSample32, rate, blockSize);
    ASSERT_TRUE (effect.ready);

    for (const auto& layout : layouts)
    {
        const std::string all (layout.block.begin(), layout.block.end());
        const auto tagEnd = all.find ('>', all.find ("<MYPLUGINSETTINGS")) + 1;
        std::vector<size_t> halfApplied;

        for (size_t cut = 0; cut < layout.block.size(); ++cut)
        {
            ASSERT_EQ (restore (effect, asTheModuleWrites (before, false)), kResultTrue);
            restore (effect, Bytes (layout.block.begin(), layout.block.begin() + (ptrdiff_t) cut));
            const auto after = settingsOf (effect);

            const auto readAsAWhole = cut < tagEnd ? after == beforeSettings
                                                   : fiveOf (after) == fiveOf (beforeSettings) || fiveOf (after) == fiveOf (known);

            if (! readAsAWhole)
                halfApplied.push_back (cut);
        }

        EXPECT_TRUE (halfApplied.empty()) << layout.name << ": " << halfApplied.size() << " of " << layout.block.size()
                                          << " cut points read otherwise, the first at byte " << (halfApplied.empty() ? 0 : halfApplied[0]);

        // Whole, the layout is read.
        EXPECT_EQ (restore (effect, layout.block), kResultTrue) << layout.name;
        EXPECT_EQ (fiveOf (settingsOf (effect)), fiveOf (known)) << layout.name;
    }
}

// Every layout the component reads loads the plug-in's settings and the host's bypass, from
// a stream that answers for its size and from one that does not.
TEST (Vst3State, EveryReadableLayoutLoads)
{
    const auto plugin = pluginBlock (knownXml);
    const auto withBypass = plugin + trailer (bypassTree (true));

    const struct { const char* name; Bytes block; } layouts[] = {
        { "the plug-in's block and private data, as a wrapper without the VST2 header writes", withBypass },
        { "a VST2 bank of them", bank (withBypass) },
        { "the bank behind the 'VstW' header", vstW (bank (withBypass)) },
        { "a .vstpreset file holding that", presetFile (vstW (bank (withBypass))) },
    };

    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();

    for (const auto& layout : layouts)
    {
        for (const auto answersSize : { true, false })
        {
            SCOPED_TRACE (std::string (layout.name) + (answersSize ? "" : ", from a stream of unknown size"));
            RawHostedEffect effect (*module.factory, 2, Vst::kSample32, rate, blockSize);
            ASSERT_TRUE (effect.ready);

            EXPECT_EQ (restore (effect, layout.block, answersSize), kResultTrue);
            EXPECT_EQ (settingsOf (effect), knownBypassed);
        }
    }
}

// What the module saves, it loads into a fresh instance: the five parameters and the bypass.
TEST (Vst3State, SavedStateRestoresIntoAFreshInstance)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();

    for (const auto bypassed : { false, true })
    {
        Bytes saved;

        {
            RawHostedEffect first (*module.factory, 2, Vst::kSample32, rate, blockSize);
            ASSERT_TRUE (first.ready);
            ASSERT_EQ (restore (first, asTheModuleWrites (pluginBlock (knownXml), bypassed)), kResultTrue);
            saved = savedState (first);
        }

        RawHostedEffect second (*module.factory, 2, Vst::kSample32, rate, blockSize);
        ASSERT_TRUE (second.ready);
        EXPECT_EQ (restore (second, saved), kResultTrue);
        EXPECT_EQ (settingsOf (second), bypassed ? knownBypassed : known);
    }
}
