// The editor following the parameters on its timer, and the user's edits reaching the host
// as the wrappers see them: through the processor's listeners.

#include "VellomaricAudioProcessorEditor.h"

#include "EditorWindows.h"
#include "MakerWebSite.h"
#include "UserInput.h"
#include "support/LocalHttpServer.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace EditorWindows;

namespace
{
    /** What a host hears from the processor: "begin Level", "Level=0.100", "end Level". */
    class HostLog : public juce::AudioProcessorListener
    {
    public:
        // The value is printed to three decimals, so 2/11 logs as Key=0.182 and the tests can
        // compare exact strings.
        void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value) override
        {
            events.push_back (nameOf (p, index) + "=" + juce::String (value, 3).toStdString());
        }

        // Marks where a host would group the following values into one undoable change.
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* p, int index) override
        {
            events.push_back ("begin " + nameOf (p, index));
        }

        // Closes the group begun by the matching begin.
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* p, int index) override
        {
            events.push_back ("end " + nameOf (p, index));
        }

        // Other processor changes are left out of the log.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        // In the order they arrived; each test clears it before the action it checks.
        std::vector<std::string> events;

    private:
        // The parameter's name, up to 100 characters, found by its index in the processor's
        // parameter list.
        static std::string nameOf (juce::AudioProcessor* p, int index)
        {
            return p->getParameters()[index]->getName (100).toStdString();
        }
    };

    /** An editor whose timer the test runs by hand, one tick per call, and a host listening. */
    class EditorBinding : public ::testing::Test
    {
    protected:
        // introShown is set before the editor is made, so it opens without the intro overlay.
        void SetUp() override
        {
            processor.introShown = true;
            open();
            processor.addListener (&host);
        }

        void TearDown() override
        {
            // Members are destroyed in reverse order, so host goes before processor; the processor
            // must forget the listener first.
            processor.removeListener (&host);
            editor.reset();
        }

        // Replaces any earlier editor and stops its timer at once, so only tick() moves it on.
        void open()
        {
            editor = std::make_unique<VellomaricAudioProcessorEditor> (processor);
            editor->stopTimer();
        }

        // Runs the same callback the real timer would, once.
        void tick()                                     { editor->timerCallback(); }
        // Requires a child with that name that is a Slider.
        juce::Slider& fader (const std::string& name)   { return *dynamic_cast<juce::Slider*> (findChild (*editor, name)); }
        juce::Button& enableToggle()                    { return *dynamic_cast<juce::Button*> (findChild (*editor, "Enable")); }

        /** The indices of the lit key toggles. */
        std::vector<int> litKeys()
        {
            // Index i is the toggle's place in child order, which keyTogglesOf takes as key order.
            std::vector<int> lit;
            const auto keys = keyTogglesOf (*editor);

            for (size_t i = 0; i < keys.size(); ++i)
                if (keys[i]->getToggleState())
                    lit.push_back ((int) i);

            return lit;
        }

        // Sets the value and tells the listeners, as host automation reaches the processor, so
        // HostLog records it too; tests clear the log afterwards.
        static void hostSets (juce::AudioProcessorParameter* parameter, float normalisedValue)
        {
            parameter->setValueNotifyingHost (normalisedValue);
        }

        VellomaricAudioProcessor processor;
        HostLog host;
        std::unique_ptr<VellomaricAudioProcessorEditor> editor;
    };

    // A point inside each fader, where every drag starts.
    const juce::Point<float> faderMiddle { 42.0f, 140.0f };
}

//==============================================================================
TEST_F (EditorBinding, TickShowsEveryParameterAndWritesNothingBack)
{
    // Every parameter is moved off its default, then the log is cleared, so only what the tick
    // itself writes is left to see.
    hostSets (processor.enableParameter, 0.0f);
    hostSets (processor.levelParameter, 0.25f);
    hostSets (processor.driveParameter, 0.75f);
    hostSets (processor.hpfParameter, 0.5f);
    hostSets (processor.keyParameter, 0.2f);
    host.events.clear();

    tick();

    EXPECT_FALSE (enableToggle().getToggleState());
    EXPECT_DOUBLE_EQ (fader ("Level").getValue(), 0.25);
    EXPECT_DOUBLE_EQ (fader ("Drive").getValue(), 0.75);
    EXPECT_DOUBLE_EQ (fader ("HPF").getValue(), 0.5);
    EXPECT_EQ (litKeys(), std::vector<int> { 2 }) << "0.2 x 11 = 2.2: D";

    // The tick also stores the values it shows in the processor's shown fields.
    EXPECT_FLOAT_EQ (processor.shownLevel, 0.25f);
    EXPECT_FLOAT_EQ (processor.shownDrive, 0.75f);
    EXPECT_FLOAT_EQ (processor.shownHpf, 0.5f);

    // Copying parameters into controls must not echo any write back to the host.
    EXPECT_TRUE (host.events.empty()) << "the tick wrote back: " << host.events.front();
}

// The lit key is the key value times 11, rounded to the nearest whole number with halves going to
// even. So 0.045 gives 0.495 and key 0, 0.046 gives 0.506 and key 1, 0.955 gives 10.505 and key
// 11, 0.954 gives 10.494 and key 10, and 0.5 gives 5.5, which goes to 6.
TEST_F (EditorBinding, KeyValueLightsTheNearestKeyWithHalvesToEven)
{
    struct Case { float key; int lit; };

    for (const auto& [key, lit] : { Case { 0.0f, 0 }, Case { 0.5f, 6 }, Case { 1.0f, 11 },
                                   Case { 0.045f, 0 }, Case { 0.046f, 1 }, Case { 0.955f, 11 }, Case { 0.954f, 10 } })
    {
        hostSets (processor.keyParameter, key);
        tick();
        EXPECT_EQ (litKeys(), std::vector<int> { lit }) << "Key " << key;
    }
}

// The toggle shows on from 0.5 upward; 0.499 shows off.
TEST_F (EditorBinding, EnableStoredAtExactlyHalfShowsOn)
{
    for (const auto& [stored, on] : { std::pair { 0.5f, true }, std::pair { 0.499f, false }, std::pair { 1.0f, true } })
    {
        hostSets (processor.enableParameter, stored);
        tick();
        EXPECT_EQ (enableToggle().getToggleState(), on) << "stored " << stored;
    }
}

TEST_F (EditorBinding, HostAutomationAndMidiMoveTheControlsWithinATickOfTheRealTimer)
{
    // The real timer runs in this test, so the controls must follow through the message loop
    // within the waits below.
    editor->startTimer (VellomaricAudioProcessorEditor::timerIntervalMs);

    hostSets (processor.levelParameter, 0.3f);
    host.events.clear();
    // The fader reaches 0.3 within a second of running the message loop.
    EXPECT_TRUE (MessagePump::runUntil ([&] { return std::abs (fader ("Level").getValue() - 0.3) < 1.0e-9; }, 1000));

    // A note-on for D (any octave) during playback chooses the key.
    processor.setRateAndBufferSizeDetails (48000.0, 64);
    // Prepares playback so processBlock can run one 64-sample stereo block.
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    // MIDI note 50 is a D, since 50 mod 12 = 2, so the key becomes 2/11, which logs as Key=0.182.
    midi.addEvent (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (host.events, std::vector<std::string> { "Key=0.182" });
    host.events.clear();

    // A later tick of the timer lights key 2, D.
    EXPECT_TRUE (MessagePump::runUntil ([&] { return litKeys() == std::vector<int> { 2 }; }, 1000));

    // Three more timer intervals, during which the editor must write nothing back.
    MessagePump::runFor (3 * VellomaricAudioProcessorEditor::timerIntervalMs);
    EXPECT_TRUE (host.events.empty()) << "the editor wrote back: " << host.events.front();
}

//==============================================================================
TEST_F (EditorBinding, FaderDragIsOneGestureWithAValuePerChange)
{
    for (const auto* name : { "Level", "Drive", "HPF" })
    {
        host.events.clear();
        // Two drag steps, 20 px and then 40 px up from the start, write 0.100 and then 0.200, each
        // between the one begin and end.
        UserInput::drag (fader (name), faderMiddle, { -20.0f, -40.0f });

        const std::string n (name);
        EXPECT_EQ (host.events, (std::vector<std::string> { "begin " + n, n + "=0.100", n + "=0.200", "end " + n }));
    }

    // Each parameter ends at the last step's value.
    EXPECT_FLOAT_EQ (processor.levelParameter->get(), 0.2f);
    EXPECT_FLOAT_EQ (processor.driveParameter->get(), 0.2f);
    EXPECT_FLOAT_EQ (processor.hpfParameter->get(), 0.2f);
}

TEST_F (EditorBinding, EnableClickIsOneGestureAndTheNextTickFollowsTheParameter)
{
    // The toggle starts on, so the click turns it off: a write of 0 wrapped in one gesture.
    ASSERT_TRUE (UserInput::click (enableToggle()));
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin Enable", "Enable=0.000", "end Enable" }));
    EXPECT_FALSE (processor.enableParameter->get());

    // The host turns it back on; the toggle follows at the next tick, not before.
    hostSets (processor.enableParameter, 1.0f);
    // The toggle does not listen to the parameter; only the tick copies the value across.
    EXPECT_FALSE (enableToggle().getToggleState());
    tick();
    EXPECT_TRUE (enableToggle().getToggleState());
}

TEST_F (EditorBinding, KeyClicksChooseTheKeyWithoutAGestureAndTheTickSettlesTheLights)
{
    // The twelve key toggles, in key order from 0 to 11.
    auto keys = keyTogglesOf (*editor);
    tick();
    ASSERT_EQ (litKeys(), std::vector<int> { 9 }) << "the default Key 0.8 makes 8.8: A";

    // Key 3 writes 3/11, about 0.273, with no begin or end, unlike the faders and the toggle.
    ASSERT_TRUE (UserInput::click (*keys[3]));
    EXPECT_EQ (host.events, std::vector<std::string> { "Key=0.273" }) << "3 / 11 on the parameter's grid, no gesture";
    EXPECT_EQ (litKeys(), (std::vector<int> { 3, 9 })) << "the old key stays lit until the next tick";
    tick();
    EXPECT_EQ (litKeys(), std::vector<int> { 3 });

    // The lit key clicked again goes dark and the key stays; the tick lights it again.
    host.events.clear();
    // A click turns a lit toggle off, but the key parameter keeps 3/11.
    ASSERT_TRUE (UserInput::click (*keys[3]));
    EXPECT_TRUE (litKeys().empty());
    EXPECT_FLOAT_EQ (processor.keyParameter->get(), 0.273f);
    tick();
    EXPECT_EQ (litKeys(), std::vector<int> { 3 });

    // Whatever the second click logged, it holds only Key values and no gesture.
    for (const auto& event : host.events)
        EXPECT_EQ (event.rfind ("Key=", 0), 0u) << event;

    // Every key written by a click comes back as the same key.
    for (int i = 0; i < 12; ++i)
    {
        // Key 3 is lit, so clicking it would turn its light off instead of choosing it.
        if (i == 3)
            continue;

        // Each click writes i/11, and the tick lights key i again: the trip through the parameter
        // comes back to the same index.
        ASSERT_TRUE (UserInput::click (*keys[(size_t) i])) << "key " << i;
        tick();
        EXPECT_EQ (litKeys(), std::vector<int> { i });
    }
}

//==============================================================================
TEST_F (EditorBinding, ControlsFindTheirParameterByExactNameAndTheFirstMatchDecides)
{
    // A later float parameter also named "Enable": the bool that comes first decides, so a
    // fader bearing that name drives nothing.
    struct ProcessorWithLookalike : public VellomaricAudioProcessor
    {
        ProcessorWithLookalike()
        {
            // Added after the processor's own parameters, so it sits at index 5, which is checked
            // below.
            addParameter (new juce::AudioParameterFloat (juce::ParameterID { "vmEcho", 1 }, "Enable", 0.0f, 1.0f, 0.0f));
        }
    };

    ProcessorWithLookalike lookalike;
    lookalike.introShown = true;
    HostLog lookalikeHost;
    lookalike.addListener (&lookalikeHost);

    {
        // Scoped so the editor is gone before the listener is removed and the alert windows are
        // closed.
        VellomaricAudioProcessorEditor lookalikeEditor (lookalike);
        lookalikeEditor.stopTimer();
        // A single fader is renamed for each case, to see which parameter each name reaches.
        auto& level = *dynamic_cast<juce::Slider*> (findChild (lookalikeEditor, "Level"));

        struct Case { const char* name; std::vector<std::string> heard; };

        // Names match exactly, so "level" in lowercase reaches nothing.
        for (const auto& [name, heard] : { Case { "Drive", { "begin Drive", "Drive=0.100", "end Drive" } },
                                           Case { "level", {} },
                                           Case { "Enable", {} },
                                           Case { "Key", { "begin Key", "Key=0.100", "end Key" } },
                                           Case { "", {} } })
        {
            level.setName (name);
            // Reset without notifying, so each drag starts from 0 and 20 px up writes 0.100.
            level.setValue (0.0, juce::dontSendNotification);
            lookalikeHost.events.clear();
            UserInput::drag (level, faderMiddle, { -20.0f });
            EXPECT_EQ (lookalikeHost.events, heard) << "fader named \"" << name << "\"";
        }

        // Index 5 is the lookalike parameter.
        EXPECT_EQ (lookalike.getParameters()[5]->getValue(), 0.0f) << "the lookalike was never written";
    }

    lookalike.removeListener (&lookalikeHost);

    // Each visible alert window is dismissed with result 0, then the loop runs until no alert
    // window is left, visible or not, so none outlives the test.
    for (auto* window : alertWindows (true))
        window->exitModalState (0);

    EXPECT_TRUE (MessagePump::runUntil ([] { return alertWindows (false).empty(); }, 5000));
}

//==============================================================================
TEST_F (EditorBinding, IntroEndsAtTheFirstTickAfterItsAnimationPassesStep50)
{
    // Cleared before reopening, so the new editor plays the intro and has its overlay.
    processor.introShown = false;
    open();

    auto* overlay = findChild (*editor, "overlay");
    ASSERT_NE (overlay, nullptr);
    auto& intro = dynamic_cast<CustomLookAndFeel_HighLight&> (overlay->getLookAndFeel());

    // Step 50 is not past the threshold, so the intro goes on.
    intro.animationStep = 50;
    tick();
    EXPECT_FALSE (processor.introShown);
    EXPECT_TRUE (overlay->isVisible());

    // Step 51 is past it: the tick marks the intro as shown and hides the overlay.
    intro.animationStep = 51;
    tick();
    EXPECT_TRUE (processor.introShown);
    EXPECT_FALSE (overlay->isVisible());

    overlay->setVisible (true);
    tick();
    EXPECT_FALSE (overlay->isVisible()) << "every tick from then on hides it";

    // introShown lives on the processor, so the next editor does not even make the overlay.
    open();
    EXPECT_EQ (findChild (*editor, "overlay"), nullptr) << "a later editor of the processor skips the intro";
}

TEST (EditorBadge, WaitsForTheEditorToShowWhileTheControlsFollowRegardless)
{
    // A site that answers 202 at once.
    LocalHttpServer site ([] (const juce::String&) { return LocalHttpServer::Response::withStatus (202); });
    const MakerWebSite::ScopedOverride toSite (site.getAddress(), nullptr);

    VellomaricAudioProcessor processor;
    processor.introShown = true;
    VellomaricAudioProcessorEditor editor (processor);
    editor.stopTimer();
    // The editor's constructor starts an update check; waiting for it means the 202 has arrived
    // before the badge is checked.
    ASSERT_TRUE (UpdateCheck::waitForRunningChecks (10000));

    auto* badge = findChild (editor, "badge");
    processor.levelParameter->setValueNotifyingHost (0.4f);
    editor.timerCallback();

    // The editor was never added to the desktop, so it is not showing, yet the tick still moved
    // the Level fader.
    EXPECT_FALSE (editor.isShowing());
    EXPECT_DOUBLE_EQ (dynamic_cast<juce::Slider*> (findChild (editor, "Level"))->getValue(), 0.4);
    EXPECT_EQ (processor.shownLevel, 0.4f);
    EXPECT_FALSE (badge->isVisible()) << "the site said 202, but nobody sees the editor";

    editor.setVisible (true);
    // Once visible and on the desktop, the editor is showing, and the next tick reveals the badge.
    editor.addToDesktop (0);
    ASSERT_TRUE (editor.isShowing());
    editor.timerCallback();
    EXPECT_TRUE (badge->isVisible());

    // Taken off the desktop before the editor is destroyed at the end of the scope.
    editor.removeFromDesktop();
}
