// Reads the built module's factory straight through the VST3 interfaces, as a host's
// scanner does, without JUCE's hosting layer in between.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include "support/Vst3Module.h"

#include <string>

using namespace Steinberg;

namespace
{
    std::string hex (const TUID id)
    {
        // On Linux the SDK keeps a class ID's bytes in the order of its text. On Windows it
        // keeps them as a COM GUID, whose first three fields (4, 2 and 2 bytes) are stored
        // little-endian: the same ID, so a project moves between the platforms.
       #if JUCE_WINDOWS
        constexpr int order[] = { 3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15 };
       #else
        constexpr int order[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
       #endif

        std::string text;
        for (const auto i : order)
            text += juce::String::toHexString ((juce::uint8) id[i]).paddedLeft ('0', 2).toUpperCase().toStdString();
        return text;
    }

    std::string utf8 (const char16* text)
    {
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text))).toStdString();
    }
}

TEST (Vst3Factory, PublishesTheMakerAndTwoClassesWithTheirIdentity)
{
    Vst3Module module;
    ASSERT_NE (module.handle, nullptr) << Vst3Module::loadError();
    ASSERT_TRUE (module.entered);
    ASSERT_NE (module.factory, nullptr);

    PFactoryInfo info;
    ASSERT_EQ (module.factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "KARVO-AUDIO");
    EXPECT_STREQ (info.url, "https://karvo-audio.example");
    EXPECT_STREQ (info.email, "support@karvo-audio.example");
    EXPECT_EQ (info.flags, 16);

    ASSERT_EQ (module.factory->countClasses(), 2);

    FUnknownPtr<IPluginFactory3> factory3 (module.factory);
    ASSERT_TRUE (factory3);

    // The class IDs: a tag (VST or VSE), the plug-in code 'Jpez', then the first nine
    // letters of "Vellomaric" in lower case, all as hex digits.
    const struct { const char* category; const char* cid; } expected[] = {
        { "Audio Module Class", "5653544A70657A76656C6C6F6D617269" },
        { "Component Controller Class", "5653454A70657A76656C6C6F6D617269" },
    };

    for (int32 i = 0; i < 2; ++i)
    {
        PClassInfoW w;
        ASSERT_EQ (factory3->getClassInfoUnicode (i, &w), kResultOk);
        EXPECT_STREQ (w.category, expected[i].category);
        EXPECT_EQ (hex (w.cid), expected[i].cid) << w.category;
        EXPECT_EQ (utf8 (w.name), "Vellomaric");
        EXPECT_EQ (w.cardinality, 2147483647);
        EXPECT_EQ (w.classFlags, 0u);
        EXPECT_STREQ (w.subCategories, "Fx");
        EXPECT_EQ (utf8 (w.vendor), "KARVO-AUDIO");
        EXPECT_EQ (utf8 (w.version), "1.0.6");
        EXPECT_EQ (utf8 (w.sdkVersion), "VST 3.7.2");
    }
}
