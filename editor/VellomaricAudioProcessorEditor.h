#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "UpdateCheck.h"
#include "VellomaricAudioProcessor.h"

#include <array>
#include <memory>
#include <vector>

/**
    The plug-in's own editor: a fixed 480 x 640 panel with three image faders (Level, Drive,
    HPF), the enable toggle, twelve key toggles, the logo that opens the About box, a small
    new-version badge and, the first time an editor opens on a processor, a full-window intro.

    It lives on the message thread. Every control and look-and-feel object is the editor's
    own; a look-and-feel object always outlives the control drawn with it. A 50 ms timer
    keeps the controls in step with the parameters, and one background query per editor asks
    the maker's site whether a newer version exists.
*/
class VellomaricAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::Slider::Listener,
                                       public juce::Timer,
                                       public juce::Button::Listener
{
public:
    explicit VellomaricAudioProcessorEditor (VellomaricAudioProcessor&);
    ~VellomaricAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    void timerCallback() override;

    void buttonClicked (juce::Button*) override;

    //==============================================================================
    /** Opens the About box or, while a newer version is known, first asks whether to get it.
        Returns as soon as the window shows. Message thread. */
    void showAboutBox();

    /** The sans-serif typeface for a display language: "Microsoft YaHei UI" for one that
        begins with "zh", "Meiryo UI" for "ja", none (keep the default) for any other. */
    [[nodiscard]] static juce::String typefaceNameForDisplayLanguage (const juce::String& displayLanguage);

    static constexpr int editorWidth = 480;
    static constexpr int editorHeight = 640;
    static constexpr int timerIntervalMs = 50;

private:
    //==============================================================================
    template <typename LookAndFeelType>
    LookAndFeelType& makeLookAndFeel();

    template <typename LookAndFeelType>
    std::unique_ptr<juce::Slider> makeFader (const juce::AudioProcessorParameter&);
    std::unique_ptr<juce::ToggleButton> makeEnableButton (const juce::AudioProcessorParameter&);
    void setUpKeyButtons();
    void setUpImageButtons();
    static void giveLogoImage (juce::ImageButton&);
    static void showParameterError (const juce::String& parameterID);

    juce::ModalComponentManager::Callback* aboutCloseCallback();
    juce::ModalComponentManager::Callback* aboutAfterUpdateCloseCallback();
    juce::ModalComponentManager::Callback* updateQuestionCallback (const juce::String& aboutTitle,
                                                                   const juce::String& aboutMessage);
    void openAboutWindow (const juce::String& title, const juce::String& message,
                          juce::ModalComponentManager::Callback* onClose);
    void closeAboutWindow (int result);
    void onUpdateQuestionResult (const juce::String& aboutTitle, const juce::String& aboutMessage, int result);

    /** Lights the key toggle of selectedKey and puts out the others; leaves them all as they
        are when selectedKey is not a key index. */
    void updateKeyButtons();

    /** The processor's first parameter whose name is the control's name (exact, case and all),
        when it is of the wanted class; null when there is none or the first such is of the
        other class. */
    [[nodiscard]] juce::AudioParameterFloat* findFloatParameter (const juce::Component& control) const;
    [[nodiscard]] juce::AudioParameterBool* findBoolParameter (const juce::Component& control) const;
    [[nodiscard]] juce::AudioProcessorParameter* findParameterNamedLike (const juce::Component& control) const;

    /** Draws a readout value with one decimal, right-aligned so the tenths always end at x + 70. */
    static void drawNumber (juce::Graphics&, int x, double value);

    /** Draws the glyph of one readout character ("0" to "9" or the point) with its pen at x. */
    static void drawDigit (juce::Graphics&, int x, char character);

    //==============================================================================
    VellomaricAudioProcessor& audioProcessor;

    std::unique_ptr<juce::Slider> levelSlider;
    std::unique_ptr<juce::Slider> driveSlider;
    std::unique_ptr<juce::Slider> hpfSlider;
    std::unique_ptr<juce::ToggleButton> enableButton;

    std::array<juce::ToggleButton, 12> keyButtons;

    juce::ImageButton logoButton;
    juce::ImageButton introOverlayButton;

    // What the faders stand at until the first timer tick: 0 everywhere, so the HPF readout
    // shows its floor of 10, and no key lit.
    double levelDisplay = 0.0;
    double driveDisplay = 0.0;
    double hpfDisplay = 10.0;
    int selectedKey = -1;

    juce::ImageButton updateBadgeButton;

    UpdateCheck::Flag updateAvailable;

    std::unique_ptr<juce::AlertWindow> updateWindow;
    std::unique_ptr<juce::AlertWindow> aboutWindow;

    // One per control that draws with one; freed only after every control has let go of it.
    std::vector<std::unique_ptr<juce::LookAndFeel>> lookAndFeels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellomaricAudioProcessorEditor)
};
