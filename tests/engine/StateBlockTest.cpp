#include "VellomaricAudioProcessor.h"

#include "support/HostileStateBlocks.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace
{
    /** The host state block for an XML text: magic, length, text, NUL. */
    juce::MemoryBlock blockFor (const std::string& text, std::optional<juce::uint32> lengthField = {},
                                juce::uint32 magic = 0x21324356)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic);
        out.writeInt ((int) lengthField.value_or ((juce::uint32) text.size()));
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    std::string element (const std::string& attributes, const std::string& tag = "MYPLUGINSETTINGS")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + tag + " " + attributes + "/>";
    }

    struct Values
    {
        bool enable;
        float level, drive, hpf, key;
    };

    Values valuesOf (const VellomaricAudioProcessor& p)
    {
        return { p.enableParameter->get(), p.levelParameter->get(), p.driveParameter->get(),
                 p.hpfParameter->get(), p.keyParameter->get() };
    }

    void expectValues (const VellomaricAudioProcessor& p, const Values& v, const std::string& context)
    {
        const auto actual = valuesOf (p);
        EXPECT_EQ (actual.enable, v.enable) << context;
        EXPECT_NEAR (actual.level, v.level, 1e-6f) << context;
        EXPECT_NEAR (actual.drive, v.drive, 1e-6f) << context;
        EXPECT_NEAR (actual.hpf, v.hpf, 1e-6f) << context;
        EXPECT_NEAR (actual.key, v.key, 1e-6f) << context;
    }

    bool same (const Values& a, const Values& b)
    {
        const auto near = [] (float x, float y) { return std::abs (x - y) <= 1e-6f; };
        return a.enable == b.enable && near (a.level, b.level) && near (a.drive, b.drive) && near (a.hpf, b.hpf) && near (a.key, b.key);
    }

    /** Counts the host notifications of each parameter index. */
    struct NotificationCounter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++counts[(size_t) index]; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::array<int, 5> counts {};
    };

    const Values defaults { true, 0.5f, 0.0f, 0.0f, 0.8f };
    // Distinct from the defaults, so that "kept" and "restored" can be told apart.
    const Values custom { false, 0.25f, 0.6f, 0.3f, 0.182f };

    void apply (VellomaricAudioProcessor& p, const Values& v)
    {
        *p.enableParameter = v.enable;
        *p.levelParameter = v.level;
        *p.driveParameter = v.drive;
        *p.hpfParameter = v.hpf;
        *p.keyParameter = v.key;
    }
}

TEST (StateBlock, NewProcessorWritesTheDocumentedLayout)
{
    VellomaricAudioProcessor processor;
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const char*> (block.getData());
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);

    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const std::string text (bytes + 8, length);
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_EQ (text.find ('\n'), std::string::npos) << "all on one line: " << text;

    const auto enable = text.find ("vmEnable=\"1\"");
    const auto level = text.find ("vmLevel=");
    const auto drive = text.find ("vmDrive=");
    const auto hpf = text.find ("vmHPF=");
    const auto key = text.find ("vmKey=");
    EXPECT_NE (text.find ("<MYPLUGINSETTINGS "), std::string::npos) << text;
    ASSERT_NE (key, std::string::npos) << text;
    EXPECT_TRUE (enable < level && level < drive && drive < hpf && hpf < key) << text;

    // Values go out unrounded: the single-precision 0.8, widened.
    const auto xml = juce::parseXML (juce::String (text));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getDoubleAttribute ("vmKey"), (double) 0.8f);
    EXPECT_EQ (xml->getDoubleAttribute ("vmLevel"), 0.5);
}

TEST (StateBlock, RoundTripRestoresEveryValueAndNotifiesTheHost)
{
    VellomaricAudioProcessor source;
    apply (source, custom);
    juce::MemoryBlock block;
    source.getStateInformation (block);

    VellomaricAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    expectValues (restored, custom, "round trip");

    // Restoring the same values again still tells the host about each float parameter.
    NotificationCounter counter;
    restored.addListener (&counter);
    restored.setStateInformation (block.getData(), (int) block.getSize());
    restored.removeListener (&counter);

    EXPECT_EQ (counter.counts[0], 0) << "Enable is unchanged";
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ (counter.counts[i], 1) << "parameter " << i;
}

TEST (StateBlock, DamagedOrForeignBlocksChangeNothing)
{
    const auto good = element ("vmEnable=\"1\" vmLevel=\"0.9\" vmDrive=\"0.9\" vmHPF=\"0.9\" vmKey=\"0.9\"");

    const struct { const char* name; juce::MemoryBlock block; } cases[] = {
        { "wrong magic", blockFor (good, {}, 0x21324357) },
        { "length 0", blockFor (good, 0u) },
        { "length with the top bit set", blockFor (good, 0x80000010u) },
        { "text that is not XML", blockFor ("this is not xml at all") },
        { "another tag", blockFor (element ("vmLevel=\"0.9\"", "OTHERSETTINGS")) },
        { "eight bytes", blockFor (good).getSize() > 8 ? juce::MemoryBlock (blockFor (good).getData(), 8) : juce::MemoryBlock() },
        { "three bytes", juce::MemoryBlock ("VC2", 3) },
        { "empty", juce::MemoryBlock() },
        { "unfinished character reference in a value at the end", blockFor ("<MYPLUGINSETTINGS vmLevel=\"0.9&#x") },
    };

    for (const auto& c : cases)
    {
        VellomaricAudioProcessor processor;
        apply (processor, custom);
        processor.setStateInformation (c.block.getData(), (int) c.block.getSize());
        expectValues (processor, custom, c.name);
    }

    VellomaricAudioProcessor processor;
    processor.setStateInformation (nullptr, 100);
    expectValues (processor, defaults, "null data");
}

// A host that saved a project onto a full disk, or crashed while saving, hands back a block
// cut short. JUCE's reader takes the end of the text for the end of the start tag: a value cut
// after its opening quote read as 0 and switched Enable off or the key to C, while the settings
// before it applied. A start tag that does not end is refused whole; once it is whole, its
// settings apply, whatever is cut after it.
TEST (StateBlock, BlockCutInsideItsStartTagChangesNothing)
{
    // Neither side holds a 0, the value a cut one read as, and no value is the same on both.
    const Values before { true, 0.25f, 0.6f, 0.3f, 0.182f };
    const Values saved { false, 0.75f, 0.125f, 0.5f, 0.909f };

    VellomaricAudioProcessor source;
    apply (source, saved);
    juce::MemoryBlock written;
    source.getStateInformation (written);

    const auto asWritten = std::string (static_cast<const char*> (written.getData()) + 8, written.getSize() - 9);
    const std::string withContent = R"(<?xml version="1.0"?><!-- a comment --><MYPLUGINSETTINGS  vmEnable = '0' vmLevel='0&#46;75')"
                                    "\t" R"(vmDrive="0.125" vmHPF="0.5&amp;" vmKey='0.909'><child a="1"/></MYPLUGINSETTINGS>)";

    for (const auto& text : { asWritten, withContent })
    {
        // The start tag ends at the first ">" after the element's name; no value here holds one.
        const auto tagEnd = 8 + text.find ('>', text.find ("<MYPLUGINSETTINGS")) + 1;
        const auto block = blockFor (text);
        std::vector<size_t> halfApplied;

        for (size_t cut = 9; cut < block.getSize(); ++cut)
        {
            VellomaricAudioProcessor processor;
            apply (processor, before);
            processor.setStateInformation (block.getData(), (int) cut);

            if (! same (valuesOf (processor), cut >= tagEnd ? saved : before))
                halfApplied.push_back (cut);
        }

        EXPECT_TRUE (halfApplied.empty()) << halfApplied.size() << " cut points of " << block.getSize()
                                          << " bytes read otherwise, the first after " << (halfApplied.empty() ? 0 : halfApplied[0])
                                          << " bytes: \"" << text.substr (0, halfApplied.empty() ? 0 : halfApplied[0] - 8) << "\"";
    }

    // Markup the plug-in never writes can lead the reader to the text's end inside a start tag
    // that a ">" seems to end: a comment holding one, a character reference that swallows a quote.
    for (const auto* text : { "<MYPLUGINSETTINGS vmEnable=\"0\" <!-- > -->",
                              "<MYPLUGINSETTINGS vmEnable=\"0\" vmLevel=\"&#x\"> vmKey=\"" })
    {
        VellomaricAudioProcessor processor;
        apply (processor, before);
        const auto block = blockFor (text);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        expectValues (processor, before, text);
    }
}

// The state is in the element's attributes; what follows its start tag is not read. Content
// found by fuzzing made JUCE's XML reader loop for ever (an instruction followed by text) or
// read past the text (an unfinished character reference, an entity that expands to markup).
TEST (StateBlock, ContentAfterTheStartTagIsNotRead)
{
    const char* const contents[] = {
        "</MYPLUGINSETTINGS>",
        "<?x?>text</MYPLUGINSETTINGS>",
        "&#x",
        "&<xd.}&",
        "<child vmLevel=\"0.1\"/><unclosed",
    };

    for (const auto* content : contents)
    {
        VellomaricAudioProcessor processor;
        apply (processor, custom);
        const auto block = blockFor ("<?xml version=\"1.0\"?><MYPLUGINSETTINGS vmLevel=\"0.9\">" + std::string (content));
        processor.setStateInformation (block.getData(), (int) block.getSize());
        expectValues (processor, { false, 0.9f, 0.6f, 0.3f, 0.182f }, content);
    }
}

TEST (StateBlock, AttributesAreReadOneByOneWithinTheParameterRanges)
{
    const struct { const char* name; std::string text; Values expected; } cases[] = {
        { "lower-case tag is accepted", "<myPluginSettings vmLevel=\"0.4\"/>", { false, 0.4f, 0.6f, 0.3f, 0.182f } },
        { "only Level", element ("vmLevel=\"0.25\""), { false, 0.25f, 0.6f, 0.3f, 0.182f } },
        { "Key above range", element ("vmKey=\"1.7\""), { false, 0.25f, 0.6f, 0.3f, 1.0f } },
        { "Drive below range", element ("vmDrive=\"-3\""), { false, 0.25f, 0.0f, 0.3f, 0.182f } },
        { "HPF off the grid", element ("vmHPF=\"0.12345\""), { false, 0.25f, 0.6f, 0.123f, 0.182f } },
        { "non-numeric reads as 0", element ("vmLevel=\"loud\""), { false, 0.0f, 0.6f, 0.3f, 0.182f } },
        { "not-a-number is refused", element ("vmLevel=\"nan\" vmKey=\"NaN\""), { false, 0.25f, 0.6f, 0.3f, 0.182f } },
        { "exponent longer than any number is refused", element ("vmLevel=\"1e99999999999\" vmKey=\" -0.5E-0004444444444\" vmEnable=\"1e+4294967296\""), { false, 0.25f, 0.6f, 0.3f, 0.182f } },
        { "long exponent within int range is read", element ("vmLevel=\"1e-000000999999999\" vmKey=\"1e400\""), { false, 0.0f, 0.6f, 0.3f, 1.0f } },
        { "Enable 0.3 is on", element ("vmEnable=\"0.3\""), { true, 0.25f, 0.6f, 0.3f, 0.182f } },
        { "Enable 0 is off", element ("vmEnable=\"0\""), { false, 0.25f, 0.6f, 0.3f, 0.182f } },
        { "attribute names are case-sensitive", element ("VMLEVEL=\"0.9\""), { false, 0.25f, 0.6f, 0.3f, 0.182f } },
    };

    for (const auto& c : cases)
    {
        VellomaricAudioProcessor processor;
        apply (processor, custom);
        const auto block = blockFor (c.text);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        expectValues (processor, c.expected, c.name);
    }
}

// A sequence whose first byte announces more continuation bytes than follow once made JUCE's
// XML reader step past the end of the text (found by the state-block fuzz target).
TEST (StateBlock, TextThatIsNotUtf8ChangesNothing)
{
    const struct { const char* name; std::string text; } cases[] = {
        { "four-byte lead before plain text", element ("vmLevel=\"0.9\" note=\"\xf2" "abc\"") },
        { "truncated sequence at the end", element ("vmLevel=\"0.9\"") + "\xe5\x96" },
        { "lone continuation byte", element ("vmLevel=\"0.9\" note=\"\x81\"") },
    };

    for (const auto& c : cases)
    {
        VellomaricAudioProcessor processor;
        apply (processor, custom);
        const auto block = blockFor (c.text);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        expectValues (processor, custom, c.name);
    }
}

// JUCE's XML reader expands the entities a document type declares, and its expansion recursed
// until the stack overflowed or looped for ever on such blocks: markup that declares or refers
// to entities of the block's own is refused whole, at once.
TEST (StateBlock, EntityDeclarationsAndReferencesAreRefusedAtOnce)
{
    std::vector<std::pair<std::string, std::string>> refused {
        { "a harmless document type", "<!DOCTYPE MYPLUGINSETTINGS><MYPLUGINSETTINGS vmLevel=\"0.9\"/>" },
        { "a document type after the declaration", "<?xml version=\"1.0\"?>\n<!DOCTYPE MYPLUGINSETTINGS []>\n<MYPLUGINSETTINGS vmLevel=\"0.9\"/>" },
        { "an undeclared entity", element ("vmLevel=\"0.9\" note=\"&copy;\"") },
        { "an entity in the content", "<MYPLUGINSETTINGS vmLevel=\"0.9\">&e;</MYPLUGINSETTINGS>" },
        // The reader's name is everything up to the next ";", whatever lies between.
        { "a name with a space", element ("vmLevel=\"0.9&x y;\"") },
        { "a name with a slash", element ("vmLevel=\"0.9&x/y;\"") },
        { "a name that runs into the next attribute", element ("vmLevel=\"0.9&x\" vmKey=\"0.5;\"") },
        { "an empty name", element ("vmLevel=\"0.9&;\"") },
        { "a predefined name with more after it", element ("vmLevel=\"0.9&amp ;\"") },
    };

    // The hostile blocks the module tests share, big ones among them.
    for (const auto& row : HostileStateBlocks::rows)
        refused.emplace_back (row.name, row.text);

    for (const auto& [name, text] : refused)
    {
        VellomaricAudioProcessor processor;
        apply (processor, custom);
        const auto block = blockFor (text);
        HostileStateBlocks::timedOrExit ("restoring " + name, std::chrono::seconds (10), [&]
        {
            processor.setStateInformation (block.getData(), (int) block.getSize());
        });
        expectValues (processor, custom, name);
    }
}

// Markup that expands nothing reads as before; JUCE's reader takes "<!DOCTYPE" in capitals only.
TEST (StateBlock, MarkupThatExpandsNothingStillReads)
{
    const struct { const char* name; std::string text; float level; } cases[] = {
        { "character references in a value", element ("vmLevel=\"0&#46;4&#x30;\""), 0.4f },
        { "the five predefined entities", element ("note=\"&amp;&lt;&gt;&quot;&apos;\" vmLevel=\"0.4\""), 0.4f },
        { "predefined entities in capitals", element ("note=\"&AMP;&Lt;\" vmLevel=\"0.4\""), 0.4f },
        { "ampersands with no semicolon after them", element ("vmLevel=\"0.4\" note=\"&#; a &\""), 0.4f },
        { "an ampersand with no semicolon after it in Level", element ("vmLevel=\"0.4&\""), 0.4f },
        { "a lower-case doctype in a value", element ("note=\"<!doctype\" vmLevel=\"0.4\""), 0.4f },
    };

    for (const auto& c : cases)
    {
        VellomaricAudioProcessor processor;
        apply (processor, custom);
        const auto block = blockFor (c.text);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_NEAR (processor.levelParameter->get(), c.level, 1e-6f) << c.name;
    }
}

// JUCE's reader compares names through the C library, whose letters and case follow the locale
// (a host may switch it): a name that is not one of the five in ASCII letters is refused in
// every locale, and the five are read in every locale.
TEST (StateBlock, EntityNamesReadAlikeInEveryLocale)
{
    const struct { const char* name; std::string text; float level; } cases[] = {
        { "a name of a non-ASCII letter", element ("vmLevel=\"0.9\" note=\"&\xc3\xa9;\""), 0.25f },
        { "apos with a long s", element ("vmLevel=\"0.9\" note=\"&apo\xc5\xbf;\""), 0.25f },
        { "predefined names in mixed case", element ("vmLevel=\"0.9\" note=\"&AmP;&gT;&QuoT;\""), 0.9f },
    };

    const std::string previous = std::setlocale (LC_CTYPE, nullptr);

    for (const auto* locale : { "C", "C.UTF-8" })
    {
        if (std::setlocale (LC_CTYPE, locale) == nullptr)
            continue;

        for (const auto& c : cases)
        {
            VellomaricAudioProcessor processor;
            apply (processor, custom);
            const auto block = blockFor (c.text);
            processor.setStateInformation (block.getData(), (int) block.getSize());
            EXPECT_NEAR (processor.levelParameter->get(), c.level, 1e-6f) << c.name << " in locale " << locale;
        }
    }

    std::setlocale (LC_CTYPE, previous.c_str());
}

// The reader's time grew with the square of the references and attributes it met: blocks of
// megabytes held the host's thread for minutes. Every block is settled at once; a text longer
// than 64 KiB is refused unread, and the worst texts up to that length are still read.
TEST (StateBlock, BlocksOfAnySizeAreSettledPromptly)
{
    using HostileStateBlocks::distinctAttributes;
    using HostileStateBlocks::repeated;
    constexpr int maxTextBytes = 64 * 1024;

    const auto ignored = [] (const std::string& value) { return "<MYPLUGINSETTINGS note=\"" + value + "\" vmLevel=\"0.9\"/>"; };
    const auto withLevel = [] (const std::string& before) { return "<MYPLUGINSETTINGS vmLevel=\"" + before + "0.9\"/>"; };
    const auto room = maxTextBytes - (int) ignored ("").size();
    const auto exactlyAtTheLimit = ignored (std::string ((size_t) room, 'x'));

    const struct { std::string name; std::string text; float level; } cases[] = {
        { "1,000,000 &amp; in an ignored attribute (5 MB)", ignored (repeated ("&amp;", 1000000)), 0.25f },
        { "1,000,000 &#x41; in an ignored attribute (6 MB)", ignored (repeated ("&#x41;", 1000000)), 0.25f },
        { "1,000,000 ignored attributes (11 MB)", "<MYPLUGINSETTINGS " + distinctAttributes (1000000) + "vmLevel=\"0.9\"/>", 0.25f },
        { "a value of 10 MB", ignored (std::string (10000000, 'x')), 0.25f },
        { "1,000,000 elements after the start tag", withLevel ("") + repeated ("<a/>", 1000000), 0.25f },
        { "a comment of 10 MB before the element", "<!--" + std::string (10000000, 'c') + "-->" + ignored (""), 0.25f },
        { "a text one byte over the limit", exactlyAtTheLimit + " ", 0.25f },
        { "a text at the limit", exactlyAtTheLimit, 0.9f },
        // The worst of what is still read, each just under the limit (names of at most 10 bytes).
        { "references in an ignored attribute", ignored (repeated ("&amp;", room / 5)), 0.9f },
        { "attributes of names no two alike", "<MYPLUGINSETTINGS " + distinctAttributes (room / 10) + "vmLevel=\"0.9\"/>", 0.9f },
        { "references to spaces before Level", withLevel (repeated ("&#x20;", room / 6)), 0.9f },
    };

    for (const auto& c : cases)
    {
        VellomaricAudioProcessor processor;
        apply (processor, custom);
        const auto block = blockFor (c.text);

        // Milliseconds at most; the bound leaves room for a loaded machine and sanitizers and
        // turns the minutes of an unbounded reader into a failure.
        HostileStateBlocks::timedOrExit ("restoring " + c.name, std::chrono::seconds (5), [&]
        {
            processor.setStateInformation (block.getData(), (int) block.getSize());
        });

        EXPECT_NEAR (processor.levelParameter->get(), c.level, 1e-6f) << c.name;
    }

    EXPECT_EQ (exactlyAtTheLimit.size(), (size_t) maxTextBytes);
}

TEST (StateBlock, LengthBeyondTheDataReadsOnlyTheBytesPresent)
{
    const auto text = element ("vmLevel=\"0.75\"");
    auto block = blockFor (text, (juce::uint32) text.size() + 5000);

    VellomaricAudioProcessor processor;
    processor.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_NEAR (processor.levelParameter->get(), 0.75f, 1e-6f);
}
