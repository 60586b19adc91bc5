/*
 * Checks the plugin editor built over a real processor: which controls it creates and in what
 * stacking order, where each one sits, how its keys and faders draw and respond, which parameters
 * it warns about, and that nothing outlives it. Each test builds its own processor, sets
 * introShown through openEditor before the editor exists, then inspects the editor's children
 * through the shared window and input helpers. Alert windows are looked up across the whole app,
 * so tests that open them close them and pump the message loop until none remain, keeping later
 * tests from seeing stray boxes.
 */
#include "VellomaricAudioProcessorEditor.h"

#include "EditorWindows.h"
#include "UserInput.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <set>

using namespace EditorWindows;

namespace
{
    // Sets introShown before construction because the editor reads it while building its children:
    // false adds the overlay child that true leaves out, as the stacking cases below expect.
    std::unique_ptr<VellomaricAudioProcessorEditor> openEditor (VellomaricAudioProcessor& processor, bool introShown)
    {
        processor.introShown = introShown;
        return std::make_unique<VellomaricAudioProcessorEditor> (processor);
    }

    std::vector<juce::AlertWindow*> parameterErrorBoxes()
    {
        std::vector<juce::AlertWindow*> boxes;

        // Only boxes named ParamError count, so any other alert window open at the time, such as
        // an About box, does not skew the per-parameter tallies.
        for (auto* window : alertWindows (true))
            if (window->getName() == "ParamError")
                boxes.push_back (window);

        return boxes;
    }

    std::vector<juce::LookAndFeel*> customLookAndFeelsOf (const juce::Component& editor)
    {
        std::vector<juce::LookAndFeel*> used;

        // Children drawn with a look-and-feel that is not a CustomLookAndFeel drop out of the
        // dynamic_cast. Duplicates are kept, so a shared object shows up as the same pointer
        // twice.
        for (auto* child : childrenOf (editor))
            if (auto* lookAndFeel = dynamic_cast<CustomLookAndFeel*> (&child->getLookAndFeel()))
                used.push_back (lookAndFeel);

        return used;
    }
}

//==============================================================================
TEST (VellomaricAudioProcessorEditor, HasThreeFadersOneToggleAndTwelveKeysButNoKeyControl)
{
    VellomaricAudioProcessor processor;
    // With the intro already shown the editor has no overlay child, so only the real controls are
    // walked.
    const auto editor = openEditor (processor, true);

    // A stock processor has only parameters the editor can map, so no warning box opens.
    EXPECT_TRUE (parameterErrorBoxes().empty());
    EXPECT_EQ (editor->getWidth(), 480);
    EXPECT_EQ (editor->getHeight(), 640);

    std::vector<std::string> faders;
    int enableToggles = 0;

    for (auto* child : childrenOf (*editor))
    {
        if (dynamic_cast<juce::Slider*> (child) != nullptr)
            faders.push_back (child->getName().toStdString());

        if (dynamic_cast<juce::ToggleButton*> (child) != nullptr && child->getName() == "Enable")
            ++enableToggles;

        // The key parameter gets no control of its own; it is set through the twelve key toggles
        // counted below.
        EXPECT_NE (child->getName(), "Key");
    }

    // Sliders are collected in child order, so this also checks their stacking order.
    EXPECT_EQ (faders, (std::vector<std::string> { "Level", "Drive", "HPF" }));
    EXPECT_EQ (enableToggles, 1);
    EXPECT_EQ (keyTogglesOf (*editor).size(), 12u);
}

TEST (VellomaricAudioProcessorEditor, ShowsOneParamErrorBoxPerParameterItCannotMap)
{
    // Adds three parameters whose IDs the editor does not recognise, one each of float, bool and
    // int, on top of the normal set.
    struct ProcessorWithStrangers : public VellomaricAudioProcessor
    {
        ProcessorWithStrangers()
        {
            addParameter (new juce::AudioParameterFloat (juce::ParameterID { "vmMystery", 1 }, "Mystery", 0.0f, 1.0f, 0.0f));
            addParameter (new juce::AudioParameterBool (juce::ParameterID { "vmOther", 1 }, "Other", false));
            addParameter (new juce::AudioParameterInt (juce::ParameterID { "vmCount", 1 }, "Count", 0, 3, 0));
        }
    };

    ProcessorWithStrangers processor;
    const auto editor = openEditor (processor, true);

    std::multiset<std::string> messages;

    for (auto* box : parameterErrorBoxes())
    {
        messages.insert (messageOf (*box));
        EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    }

    EXPECT_EQ (messages, (std::multiset<std::string> { "paramID : vmMystery", "paramID : vmOther" }))
        << "one box per unknown float or bool parameter; other kinds are passed over";

    EXPECT_NE (findChild (*editor, "Level"), nullptr) << "the editor works on without the strangers";
    EXPECT_NE (findChild (*editor, "Enable"), nullptr);

    // Each box is still modal; exiting its modal state and then pumping messages, with a limit of
    // 5000, lets it go away before later tests look for alert windows.
    for (auto* box : parameterErrorBoxes())
        box->exitModalState (0);

    EXPECT_TRUE (MessagePump::runUntil ([] { return alertWindows (false).empty(); }, 5000));
}

//==============================================================================
struct IntroCase
{
    bool introShown;
    std::vector<std::string> stacking;   // bottom to top
};

// Gives each parameter set a readable name in gtest failure output instead of a byte dump.
void PrintTo (const IntroCase& c, std::ostream* os)    { *os << (c.introShown ? "intro shown" : "intro not shown"); }

class EditorByIntro : public ::testing::TestWithParam<IntroCase> {};

TEST_P (EditorByIntro, StacksChildrenAndGivesEachDrawnControlItsOwnLookAndFeel)
{
    VellomaricAudioProcessor processor;
    const auto editor = openEditor (processor, GetParam().introShown);

    std::vector<std::string> stacking;

    // JUCE keeps children back to front, so collecting them in child order makes the vector read
    // bottom to top, as IntroCase::stacking does.
    for (auto* child : childrenOf (*editor))
        stacking.push_back (describe (*child));

    EXPECT_EQ (stacking, GetParam().stacking);

    const auto used = customLookAndFeelsOf (*editor);
    const std::set<juce::LookAndFeel*> distinct (used.begin(), used.end());

    // There are 18 children with the intro shown and 19 with the overlay. In each case all but one
    // carry a custom look-and-feel, so the overlay adds exactly one.
    EXPECT_EQ (used.size(), GetParam().introShown ? 17u : 18u);
    EXPECT_EQ (distinct.size(), used.size()) << "no look-and-feel object is shared";
}

// The lambda names the two instances IntroShown and IntroToCome, since gtest test names must be
// plain identifiers.
INSTANTIATE_TEST_SUITE_P (Intro, EditorByIntro,
    ::testing::Values (IntroCase { true,  { "Enable", "Level", "Drive", "HPF",
                                            "key", "key", "key", "key", "key", "key", "key", "key", "key", "key", "key", "key",
                                            "logo", "badge" } },
                       IntroCase { false, { "Enable", "Level", "Drive", "HPF",
                                            "key", "key", "key", "key", "key", "key", "key", "key", "key", "key", "key", "key",
                                            "overlay", "logo", "badge" } }),
    [] (const auto& testCase) { return testCase.param.introShown ? std::string ("IntroShown") : std::string ("IntroToCome"); });

TEST (VellomaricAudioProcessorEditor, KeysDrawWithTheirKeyColour)
{
    VellomaricAudioProcessor processor;
    const auto editor = openEditor (processor, true);
    const auto keys = keyTogglesOf (*editor);

    //                                    C      Db    D      Eb    E      F      Gb    G      Ab    A      Bb    B
    const std::array<bool, 12> isBlack { false, true, false, true, false, false, true, false, true, false, true, false };

    // ASSERT stops the test on a wrong count, before the loop can index isBlack past its twelve
    // entries.
    ASSERT_EQ (keys.size(), 12u);

    for (size_t i = 0; i < keys.size(); ++i)
    {
        // Each key must draw with exactly one of the two key looks: black at indices 1, 3, 6, 8
        // and 10, white at the other seven.
        EXPECT_EQ (drawsWith<CustomLookAndFeel_KeyBlackBtn> (*keys[i]), isBlack[i]) << "key " << i;
        EXPECT_EQ (drawsWith<CustomLookAndFeel_KeyWhiteBtn> (*keys[i]), ! isBlack[i]) << "key " << i;
        EXPECT_FALSE (keys[i]->getToggleState()) << "key " << i;
    }
}

TEST (VellomaricAudioProcessorEditor, IntroOverlayCoversEverythingButTheLogoAndBadge)
{
    VellomaricAudioProcessor processor;
    const auto editor = openEditor (processor, false);
    // getComponentAt finds nothing in an invisible component, so the editor must be visible before
    // the hit tests below.
    editor->setVisible (true);

    auto* overlay = findChild (*editor, "overlay");
    ASSERT_NE (overlay, nullptr);
    EXPECT_TRUE (overlay->isVisible());
    // The overlay spans the whole 480-by-640 editor, so clicks land on it rather than on the
    // controls beneath. The points below are the centres of the expected bounds in the layout
    // test, e.g. Level (107 + 42, 106 + 140) = (149, 246).
    EXPECT_EQ (overlay->getBounds(), editor->getLocalBounds());

    // Centres of the level fader, a white key, a black key and the enable toggle.
    for (const auto& point : { juce::Point<int> (149, 246), juce::Point<int> (72, 597),
                               juce::Point<int> (100, 514), juce::Point<int> (33, 31) })
        EXPECT_EQ (editor->getComponentAt (point), overlay) << point.toString();

    // The logo is stacked above the overlay, so (346, 30), inside its bounds of x 227 to 464 and y
    // 7 to 53, still reaches it.
    EXPECT_EQ (editor->getComponentAt (juce::Point<int> (346, 30)), findChild (*editor, "logo"));
}

TEST (VellomaricAudioProcessorEditor, LaysOutEveryControlFromTheArtworkSizes)
{
    VellomaricAudioProcessor processor;
    const auto editor = openEditor (processor, false);

    using R = juce::Rectangle<int>;
    // Bounds are in editor-local pixels; the three faders share one size, 84 by 280, with x steps
    // of 91 and 90.
    const std::vector<std::pair<std::string, R>> expected {
        { "Enable",  R (12, 10, 42, 42) },
        { "logo",    R (227, 7, 238, 47) },
        { "Level",   R (107, 106, 84, 280) },
        { "Drive",   R (198, 106, 84, 280) },
        { "HPF",     R (288, 106, 84, 280) },
        { "overlay", R (0, 0, 480, 640) },
        { "badge",   R (450, 6, 24, 24) },
    };

    //                                C   Db   D    Eb   E    F    Gb   G    Ab   A    Bb   B
    const std::array<int, 12> keyX { 47, 75, 103, 131, 159, 215, 243, 271, 299, 327, 355, 383 };
    // White keys sit at y 562 and step 56 in x. Black keys sit 83 pixels higher at 479, halfway
    // between their white neighbours (Db at 75 between 47 and 103), with no black key between E at
    // 159 and F at 215.
    const std::array<int, 12> keyY { 562, 479, 562, 479, 562, 562, 479, 562, 479, 562, 479, 562 };

    // Used for both layout passes; every key is 51 by 71 and is matched to its note-order
    // position.
    const auto checkLayout = [&] (const char* when)
    {
        for (const auto& [name, bounds] : expected)
            EXPECT_EQ (findChild (*editor, name)->getBounds(), bounds) << name << ", " << when;

        const auto keys = keyTogglesOf (*editor);

        for (size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ (keys[i]->getBounds(), R (keyX[i], keyY[i], 51, 71)) << "key " << i << ", " << when;
    };

    checkLayout ("after construction");

    // Moving the editor must not shift its children, whose bounds are editor-relative, and a
    // second layout pass must give the same result.
    editor->setBounds (editor->getBounds().translated (5, 5));
    editor->resized();
    checkLayout ("after another layout");

    // Once the intro has run, layout leaves the overlay alone.
    processor.introShown = true;
    auto* overlay = findChild (*editor, "overlay");
    // Moved off its full-editor bounds so the check shows that resized reads introShown at layout
    // time, not only at construction, and then skips the overlay.
    overlay->setBounds (1, 2, 3, 4);
    editor->resized();
    EXPECT_EQ (overlay->getBounds(), R (1, 2, 3, 4));
}

TEST (VellomaricAudioProcessorEditor, OpeningAndClosingManyTimesLeavesNothingBehind)
{
    // The controls and windows must go with each editor. The look-and-feel objects are
    // counted by JUCE's leak detector, which the test builds keep in every build type: one
    // left behind makes it report at exit, and that report fails this test.
    VellomaricAudioProcessor processor;
    // A SafePointer clears itself when its component is deleted, so any non-null entry later means
    // a child outlived its editor.
    std::vector<juce::Component::SafePointer<juce::Component>> controls;

    for (int i = 0; i < 20; ++i)
    {
        // Alternating introShown builds editors both with and without the overlay.
        auto editor = openEditor (processor, i % 2 == 0);

        for (auto* child : childrenOf (*editor))
            controls.emplace_back (child);

        // Editors 0, 4, 8, 12 and 16 open an About box, so five boxes must be gone once their
        // editors are reset.
        if (i % 4 == 0)
            editor->showAboutBox();

        editor.reset();
    }

    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ (controls[i].getComponent(), nullptr) << "control " << i << " outlived its editor";

    EXPECT_TRUE (MessagePump::runUntil ([] { return alertWindows (false).empty(); }, 5000))
        << "every About box went with its editor";
}

//==============================================================================
TEST (VellomaricAudioProcessorEditor, ChoosesATypefaceWithTheDisplayLanguagesScript)
{
    struct Case { const char* language; const char* typeface; };

    // Matching is case-sensitive: ZH-CN gets no typeface while zh-CN and zh get the same one.
    // Other languages and the empty string give the empty name.
    for (const auto& [language, typeface] : { Case { "zh-CN", "Microsoft YaHei UI" },
                                              Case { "zh", "Microsoft YaHei UI" },
                                              Case { "ja-JP", "Meiryo UI" },
                                              Case { "en-US", "" },
                                              Case { "ZH-CN", "" },
                                              Case { "", "" } })
        EXPECT_EQ (VellomaricAudioProcessorEditor::typefaceNameForDisplayLanguage (language).toStdString(), typeface)
            << "language \"" << language << "\"";
}

//==============================================================================
TEST (VellomaricAudioProcessorEditor, FadersKeepTheirPlaceWhenPressedAndMoveHalfARangePer100PixelsDragged)
{
    VellomaricAudioProcessor processor;
    const auto editor = openEditor (processor, true);
    auto* fader = dynamic_cast<juce::Slider*> (findChild (*editor, "Level"));
    ASSERT_NE (fader, nullptr);

    const auto event = [&] (juce::Point<float> at, juce::Point<float> downAt, juce::ModifierKeys mods, int clicks)
    {
        return UserInput::mouseEvent (*fader, at, downAt, mods, clicks);
    };

    // A point inside the Level fader, in the fader's own coordinates.
    const juce::Point<float> pressPoint (42.0f, 250.0f);
    const auto left = UserInput::leftButton;

    fader->setValue (0.3, juce::dontSendNotification);
    fader->mouseDown (event (pressPoint, pressPoint, left, 1));
    fader->mouseUp (event (pressPoint, pressPoint, left, 1));
    EXPECT_DOUBLE_EQ (fader->getValue(), 0.3) << "pressing does not move the thumb to the pointer";

    fader->setValue (0.0, juce::dontSendNotification);
    // Dragging 100 pixels up from 0 gives 0.5, so crossing the fader's whole range takes 200
    // pixels.
    UserInput::drag (*fader, pressPoint, { -100.0f });
    EXPECT_DOUBLE_EQ (fader->getValue(), 0.5) << "100 pixels up from 0";

    // The double-click resets the 0.5 left by the drag to 0.0.
    fader->mouseDoubleClick (event (pressPoint, pressPoint, left, 2));
    EXPECT_DOUBLE_EQ (fader->getValue(), 0.0) << "double-click";

    fader->setValue (0.7, juce::dontSendNotification);
    // Alt held with the left button; a single Alt-click also returns the value to 0.0.
    const auto altLeft = left.withFlags (juce::ModifierKeys::altModifier);
    fader->mouseDown (event (pressPoint, pressPoint, altLeft, 1));
    fader->mouseUp (event (pressPoint, pressPoint, altLeft, 1));
    EXPECT_DOUBLE_EQ (fader->getValue(), 0.0) << "Alt-click";

    // The slider snaps even when no notification is sent: 0.12345 becomes 123 steps of 0.001.
    fader->setValue (0.12345, juce::dontSendNotification);
    EXPECT_DOUBLE_EQ (fader->getValue(), 0.123) << "values keep to the 0.001 grid";
}
