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
#include <cstring>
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

    /** The bool true as a var: its size (one byte, 1) and its marker. */
    const Bytes trueVar { 1, 1, 2 };

    /** A count in the compressed form's four-byte width. */
    Bytes count (uint32_t n)                     { return Bytes { 4 } + littleEndian (n, 4); }

    /** A var in JUCE's binary form: its size (the marker and the bytes), its marker, its bytes. */
    Bytes value (uint8_t marker, const Bytes& content)
    {
        return count ((uint32_t) content.size() + 1) + Bytes { marker } + content;
    }

    /** Private data whose tree holds the given properties, then Bypass as given, and no
        children; or the given children after that. */
    Bytes privateTree (const Bytes& properties, uint32_t numProperties, const Bytes& bypass,
                       const Bytes& children = {}, uint32_t numChildren = 0)
    {
        return name ("JUCEPrivateData") + count (numProperties + 1) + properties + name ("Bypass") + bypass
             + count (numChildren) + children;
    }

    /** `n` properties of distinct names, "p0", "p1" and on, each an empty (void) var. */
    Bytes distinctProperties (uint32_t n)
    {
        Bytes b;

        for (uint32_t i = 0; i < n; ++i)
            b = std::move (b) + name ("p" + std::to_string (i)) + Bytes { 0 };

        return b;
    }

    /** The private data's room: JUCE writes about 30 bytes, and a tree of up to 4 KiB loads. */
    constexpr size_t largestPrivateData = 4096;

    /** A tree of exactly `size` bytes holding Bypass = true: the rest is one binary property. */
    Bytes privateTreeOfSize (size_t size)
    {
        const auto bare = privateTree (name ("pad") + value (8, {}), 1, trueVar);
        return privateTree (name ("pad") + value (8, zeros (size - bare.size())), 1, trueVar);
    }

    /** A .vstpreset file whose chunk list holds `numEntries` component entries, each pointing
        at the same chunk. */
    Bytes presetFileWithEntries (const Bytes& chunk, uint32_t numEntries)
    {
        constexpr uint64_t headerSize = 48;
        auto file = text ("VST3") + littleEndian (1, 4) + text (std::string (32, 'A'))
                  + littleEndian (headerSize + chunk.size(), 8) + chunk + text ("List") + littleEndian (numEntries, 4);

        for (uint32_t i = 0; i < numEntries; ++i)
            file = std::move (file) + text ("Comp") + littleEndian (headerSize, 8) + littleEndian (chunk.size(), 8);

        return file;
    }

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

    /** Settings none of which is a default or one of `known`'s, so that applying them shows. */
    const std::string changingXml = "<MYPLUGINSETTINGS vmEnable=\"1\" vmLevel=\"0.9\" vmDrive=\"0.1\" vmHPF=\"0.2\" vmKey=\"1\"/>";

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
        const auto changing = pluginBlock (changingXml);
        const auto largeChanging = pluginBlock ("<MYPLUGINSETTINGS note=\"" + std::string (65400, 'x') + "\""
                                                + changingXml.substr (std::strlen ("<MYPLUGINSETTINGS")));
        const auto emptyChildren = [] (uint32_t n)
        {
            Bytes b;

            for (uint32_t i = 0; i < n; ++i)
                b = std::move (b) + Bytes { 't', 0, 0, 0 };

            return b;
        };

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

            // Private data whose reading cost grows faster than its size, or that is far
            // larger than any a wrapper writes (about 30 bytes), is refused whole.
            { "PrivateDataWith100000Properties", "private data holding 100,000 properties of distinct names (0.8 MB) and Bypass = 1",
              changing + trailer (privateTree (distinctProperties (100000), 100000, trueVar)), known },
            { "PrivateDataWith250000EmptyChildren", "private data holding Bypass = 1 and 250,000 empty children (1 MB)",
              changing + trailer (privateTree ({}, 0, trueVar, emptyChildren (250000), 250000)), known },
            { "PrivateDataJustPastItsRoom", "private data of 4097 bytes holding Bypass = 1",
              changing + trailer (privateTreeOfSize (largestPrivateData + 1)), known },

            // A string the value tree holds that is not UTF-8, or a bypass that is not a plain
            // bool or number, makes the private data damaged.
            { "PrivateDataBypassStringEndingInALeadByte", "private data holding Bypass as the one-byte string 0xFD (47 bytes)",
              changing + zeros (8) + Bytes { 'P', 0, 1, 1 } + name ("Bypass") + Bytes { 1, 2, 5, 0xfd, 0 }
                       + littleEndian (16, 8) + text ("JUCEPrivateData"), known },
            { "PrivateDataBypassStringNotUtf8", "private data holding Bypass as the string \"1\" and a lone 0xE9",
              changing + trailer (privateTree ({}, 0, value (5, { '1', 0xe9 }))), known },
            { "PrivateDataBypassAsString", "private data holding Bypass as the string \"1\"",
              changing + trailer (privateTree ({}, 0, value (5, text ("1")))), known },
            { "PrivateDataBypassVoid", "private data holding Bypass as an empty var",
              changing + trailer (privateTree ({}, 0, Bytes { 0 })), known },
            { "PrivateDataBypassNaN", "private data holding Bypass as a double that is not a number",
              changing + trailer (privateTree ({}, 0, value (4, littleEndian (0x7ff8000000000000, 8)))), known },
            { "PrivateDataBypassArray", "private data holding Bypass as an array of one true",
              changing + trailer (privateTree ({}, 0, value (7, Bytes { 1, 1 } + trueVar))), known },
            { "PrivateDataNameNotUtf8", "private data holding a property named by the lead byte 0xC3 alone, and Bypass = 1",
              changing + trailer (privateTree (Bytes { 0xc3, 0, 0 }, 1, trueVar)), known },
            { "PrivateDataStringNotUtf8", "private data holding a string property cut inside a four-byte sequence, and Bypass = 1",
              changing + trailer (privateTree (name ("note") + value (5, { 0xf0, 0x9f, 0x8e }), 1, trueVar)), known },

            // A preset file lists one component entry; one that lists more is refused.
            { "PresetWithTwoComponentEntries", ".vstpreset file whose chunk list holds two component entries",
              presetFileWithEntries (vstW (bank (changing + trailer (bypassTree (true)))), 2), known },
            { "PresetWith5000ComponentEntries", ".vstpreset file of 5,000 component entries, each pointing at the same 64 KiB block",
              presetFileWithEntries (vstW (bank (largeChanging)), 5000), known },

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

// The bypass loads from any plain form of true a value tree holds, and from private data that
// fills its room exactly.
TEST (Vst3State, PrivateDataBypassLoadsInEveryPlainForm)
{
    const struct { const char* name; Bytes privateData; } forms[] = {
        { "the bool true", privateTree ({}, 0, trueVar) },
        { "the int 1", privateTree ({}, 0, value (1, littleEndian (1, 4))) },
        { "the 64-bit int 1", privateTree ({}, 0, value (6, littleEndian (1, 8))) },
        { "the double 1.0", privateTree ({}, 0, value (4, littleEndian (0x3ff0000000000000, 8))) },
        { "the bool true beside a string of UTF-8", privateTree (name ("note") + value (5, text ("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9")), 1, trueVar) },
        { "the bool true in private data of 4096 bytes", privateTreeOfSize (largestPrivateData) },
    };

    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();
    RawHostedEffect effect (*module.factory, 2, Vst::kSample32, rate, blockSize);
    ASSERT_TRUE (effect.ready);

    for (const auto& form : forms)
    {
        SCOPED_TRACE (form.name);
        ASSERT_EQ (restore (effect, asTheModuleWrites (pluginBlock (changingXml), false)), kResultTrue);
        EXPECT_EQ (restore (effect, pluginBlock (knownXml) + trailer (form.privateData)), kResultTrue);
        EXPECT_EQ (settingsOf (effect), knownBypassed);
    }
}

// A host's stream may deliver the block a few bytes per read, whether it answers for its size,
// answers one larger than it holds, or answers none: the settings restore exactly.
TEST (Vst3State, LoadsFromAStreamThatReadsInParts)
{
    const auto block = asTheModuleWrites (pluginBlock (knownXml), true);
    const struct { const char* name; bool answersSize; size_t overstatedSize; } streams[] = {
        { "a stream that answers its size", true, 0 },
        { "a stream that answers a size 1000 bytes larger", true, 1000 },
        { "a stream of unknown size", false, 0 },
    };

    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();

    for (const auto& kind : streams)
    {
        for (const size_t bytesPerRead : { 1u, 7u, 100u })
        {
            SCOPED_TRACE (std::string (kind.name) + ", " + std::to_string (bytesPerRead) + " bytes per read");
            RawHostedEffect effect (*module.factory, 2, Vst::kSample32, rate, blockSize);
            ASSERT_TRUE (effect.ready);

            ByteStream stream (block, kind.answersSize);
            stream.bytesPerRead = bytesPerRead;
            stream.overstatedSize = kind.overstatedSize;

            EXPECT_EQ (effect.getComponent().setState (&stream), kResultTrue);
            EXPECT_EQ (settingsOf (effect), knownBypassed);
        }
    }
}

// A stream that ends before the size it answered gives the block it holds: cut at any byte and
// delivered a few bytes per read, the block does what the same bytes do handed over whole.
TEST (Vst3State, AStreamThatEndsEarlyGivesTheBytesItHolds)
{
    const auto whole = asTheModuleWrites (pluginBlock (knownXml), true);
    const auto before = asTheModuleWrites (pluginBlock (changingXml), false);

    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();
    RawHostedEffect inParts (*module.factory, 2, Vst::kSample32, rate, blockSize), atOnce (*module.factory, 2, Vst::kSample32, rate, blockSize);
    ASSERT_TRUE (inParts.ready && atOnce.ready);

    for (size_t length = 1; length <= whole.size(); ++length)
    {
        SCOPED_TRACE ("the first " + std::to_string (length) + " of " + std::to_string (whole.size()) + " bytes");
        const Bytes cut (whole.begin(), whole.begin() + (std::ptrdiff_t) length);
        ASSERT_EQ (restore (inParts, before), kResultTrue);
        ASSERT_EQ (restore (atOnce, before), kResultTrue);

        ByteStream stream (cut);
        stream.bytesPerRead = 5;
        stream.overstatedSize = whole.size() - length;

        EXPECT_EQ (inParts.getComponent().setState (&stream), restore (atOnce, cut));
        EXPECT_EQ (settingsOf (inParts), settingsOf (atOnce));
    }
}

// A stream that reports more bytes read than were asked for is broken: nothing of it loads,
// and the host hears so.
TEST (Vst3State, AStreamThatOverstatesItsReadsIsRefused)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();

    for (const auto answersSize : { true, false })
    {
        SCOPED_TRACE (answersSize ? "a stream that answers its size" : "a stream of unknown size");
        RawHostedEffect effect (*module.factory, 2, Vst::kSample32, rate, blockSize);
        ASSERT_TRUE (effect.ready);
        ASSERT_EQ (restore (effect, asTheModuleWrites (pluginBlock (knownXml), false)), kResultTrue);

        // Asked for the rest of a stream or for a step of 4096 bytes, it reports 4200 more.
        ByteStream stream (asTheModuleWrites (pluginBlock (changingXml), true), answersSize);
        stream.overstatedRead = 4200;

        EXPECT_EQ (effect.getComponent().setState (&stream), kResultFalse);
        EXPECT_EQ (settingsOf (effect), known);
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
