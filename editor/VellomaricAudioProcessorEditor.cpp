#include "VellomaricAudioProcessorEditor.h"

#include "AboutBoxTexts.h"
#include "BinaryData.h"
#include "CustomLookAndFeel.h"
#include "DisplayLanguage.h"
#include "MakerWebSite.h"

#if JUCE_LINUX
 #include "InstalledTypeface.h"
#endif

namespace
{
    struct KeyPlace
    {
        int x, y;
        bool isBlack;
    };

    // Key toggles by key index, C to B: the white keys lie 56 pixels apart on the lower row,
    // each black key 28 pixels right of the white key a semitone below it, on the upper row.
    constexpr std::array<KeyPlace, 12> keyPlaces { { { 47, 562, false },    // C
                                                     { 75, 479, true },     // Db
                                                     { 103, 562, false },   // D
                                                     { 131, 479, true },    // Eb
                                                     { 159, 562, false },   // E
                                                     { 215, 562, false },   // F
                                                     { 243, 479, true },    // Gb
                                                     { 271, 562, false },   // G
                                                     { 299, 479, true },    // Ab
                                                     { 327, 562, false },   // A
                                                     { 355, 479, true },    // Bb
                                                     { 383, 562, false } } }; // B

    constexpr int keyWidth = 51;
    constexpr int keyHeight = 71;
    constexpr int faderHeight = 280;
    constexpr int faderTop = 106;
    constexpr int badgeSize = 24;

    juce::Image getImage (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    /** The texts of the About box and the new-version question, and the sans-serif typeface
        that draws every window of the module (empty: keep the default). */
    struct TextLanguage
    {
        AboutBoxTexts texts;
        juce::String typefaceName;
    };

    TextLanguage textLanguageFor (const juce::String& displayLanguage)
    {
       #if JUCE_LINUX
        // Meiryo UI is a Windows typeface, and Linux's default one has no Japanese glyphs: the
        // Japanese texts come with an installed typeface that draws all of them, or not at all,
        // so that the About box is always readable.
        if (AboutBoxTexts::isJapanese (displayLanguage))
        {
            const auto japanese = AboutBoxTexts::japanese();
            const auto typefaceName = InstalledTypeface::findFor ("ja", japanese.allTexts());
            return { typefaceName.isNotEmpty() ? japanese : AboutBoxTexts::english(), typefaceName };
        }
       #endif

        return { AboutBoxTexts::forDisplayLanguage (displayLanguage),
                 VellomaricAudioProcessorEditor::typefaceNameForDisplayLanguage (displayLanguage) };
    }
}

//==============================================================================
VellomaricAudioProcessorEditor::VellomaricAudioProcessorEditor (VellomaricAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      updateAvailable (std::make_shared<std::atomic<bool>> (false))
{
    // Every window the module draws with the default look-and-feel, the About box and the
    // warning boxes below above all, gets a typeface that has the user's script.
    const auto typefaceName = textLanguageFor (DisplayLanguage::get()).typefaceName;

    if (typefaceName.isNotEmpty())
        juce::Desktop::getInstance().getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (typefaceName);

    for (auto* parameter : audioProcessor.getParameters())
    {
        if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter))
        {
            const auto& id = floatParameter->getParameterID();

            if (id == "vmLevel")
                levelSlider = makeFader<CustomLookAndFeel_SliderL> (*floatParameter);
            else if (id == "vmDrive")
                driveSlider = makeFader<CustomLookAndFeel_SliderD> (*floatParameter);
            else if (id == "vmHPF")
                hpfSlider = makeFader<CustomLookAndFeel_SliderH> (*floatParameter);
            else if (id != "vmKey")     // the key is chosen with the key toggles
                showParameterError (id);
        }
        else if (auto* boolParameter = dynamic_cast<juce::AudioParameterBool*> (parameter))
        {
            if (boolParameter->getParameterID() == "vmEnable")
                enableButton = makeEnableButton (*boolParameter);
            else
                showParameterError (boolParameter->getParameterID());
        }
    }

    setUpKeyButtons();
    setUpImageButtons();

    setSize (editorWidth, editorHeight);
    startTimer (timerIntervalMs);

    UpdateCheck::startUpdateCheck (updateAvailable);
}

VellomaricAudioProcessorEditor::~VellomaricAudioProcessorEditor()
{
    // Windows first, then every control lets go of its look-and-feel before any
    // look-and-feel object is freed; the rest goes in reverse order of declaration.
    aboutWindow.reset();
    updateWindow.reset();

    const std::array<juce::Component*, 6> drawnControls { levelSlider.get(), driveSlider.get(), hpfSlider.get(),
                                                          enableButton.get(), &introOverlayButton, &updateBadgeButton };

    for (auto* control : drawnControls)
        if (control != nullptr)
            control->setLookAndFeel (nullptr);

    for (auto& key : keyButtons)
        key.setLookAndFeel (nullptr);

    levelSlider.reset();
    driveSlider.reset();
    hpfSlider.reset();
    enableButton.reset();

    lookAndFeels.clear();
}

//==============================================================================
juce::String VellomaricAudioProcessorEditor::typefaceNameForDisplayLanguage (const juce::String& displayLanguage)
{
    if (displayLanguage.startsWith ("zh"))
        return "Microsoft YaHei UI";

    if (displayLanguage.startsWith ("ja"))
        return "Meiryo UI";

    return {};
}

template <typename LookAndFeelType>
LookAndFeelType& VellomaricAudioProcessorEditor::makeLookAndFeel()
{
    auto newLookAndFeel = std::make_unique<LookAndFeelType>();
    auto& result = *newLookAndFeel;
    lookAndFeels.push_back (std::move (newLookAndFeel));
    return result;
}

template <typename LookAndFeelType>
std::unique_ptr<juce::Slider> VellomaricAudioProcessorEditor::makeFader (const juce::AudioProcessorParameter& parameter)
{
    // The fader keeps its place when pressed, moves 1/200 of its range per pixel dragged,
    // returns to 0 on a double-click or Alt-click and keeps to the parameters' 0.001 grid.
    auto fader = std::make_unique<juce::Slider>();
    fader->setName (parameter.getName (100));
    addAndMakeVisible (*fader);
    fader->setSliderStyle (juce::Slider::LinearVertical);
    fader->addListener (this);
    fader->setRange (0.0, 1.0, 0.001);
    fader->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    fader->setMouseDragSensitivity (200);
    fader->setDoubleClickReturnValue (true, 0.0);
    fader->setSliderSnapsToMousePosition (false);
    fader->setLookAndFeel (&makeLookAndFeel<LookAndFeelType>());
    return fader;
}

std::unique_ptr<juce::ToggleButton> VellomaricAudioProcessorEditor::makeEnableButton (const juce::AudioProcessorParameter& parameter)
{
    auto button = std::make_unique<juce::ToggleButton>();
    button->setName (parameter.getName (100));
    addAndMakeVisible (*button);
    button->setToggleState (true, juce::dontSendNotification);
    button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    button->addListener (this);
    button->setLookAndFeel (&makeLookAndFeel<CustomLookAndFeel_EnableBtn>());
    return button;
}

void VellomaricAudioProcessorEditor::setUpKeyButtons()
{
    for (size_t i = 0; i < keyButtons.size(); ++i)
    {
        auto& key = keyButtons[i];
        addAndMakeVisible (key);
        key.setToggleState (false, juce::dontSendNotification);
        key.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        key.addListener (this);

        if (keyPlaces[i].isBlack)
            key.setLookAndFeel (&makeLookAndFeel<CustomLookAndFeel_KeyBlackBtn>());
        else
            key.setLookAndFeel (&makeLookAndFeel<CustomLookAndFeel_KeyWhiteBtn>());
    }
}

void VellomaricAudioProcessorEditor::setUpImageButtons()
{
    // The overlay takes every click meant for the controls below it while it shows; the logo
    // and the badge lie above it.
    if (! audioProcessor.introShown)
    {
        addAndMakeVisible (introOverlayButton);
        introOverlayButton.setLookAndFeel (&makeLookAndFeel<CustomLookAndFeel_HighLight>());
        giveLogoImage (introOverlayButton);
    }

    addAndMakeVisible (logoButton);
    logoButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logoButton.setToggleState (true, juce::dontSendNotification);
    logoButton.addListener (this);
    giveLogoImage (logoButton);

    addAndMakeVisible (updateBadgeButton);
    updateBadgeButton.setLookAndFeel (&makeLookAndFeel<CustomLookAndFeel_NoticationBtn>());
    updateBadgeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    updateBadgeButton.setToggleState (true, juce::dontSendNotification);
    updateBadgeButton.addListener (this);
    updateBadgeButton.setVisible (false);
    giveLogoImage (updateBadgeButton);
}

void VellomaricAudioProcessorEditor::giveLogoImage (juce::ImageButton& button)
{
    // An image button draws nothing without a valid image, so the overlay and the badge get
    // the logo too; their look-and-feels draw their own content. The logo is drawn at its own
    // size and the whole button rectangle takes clicks.
    const auto logo = getImage (BinaryData::logo_png, BinaryData::logo_pngSize);
    const auto none = juce::Colours::transparentBlack;

    button.setImages (false, false, false,
                      logo, 1.0f, none,
                      logo, 1.0f, none,
                      logo, 1.0f, none,
                      0.0f);
}

void VellomaricAudioProcessorEditor::showParameterError (const juce::String& parameterID)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            "ParamError",
                                            "paramID : " + parameterID,
                                            juce::String());
}

//==============================================================================
void VellomaricAudioProcessorEditor::resized()
{
    // Sizes come from the artwork, so a control always fits the image it draws.
    const auto enableImage = getImage (BinaryData::enable_png, BinaryData::enable_pngSize);
    const auto logoImage = getImage (BinaryData::logo_png, BinaryData::logo_pngSize);
    const auto faderImage = getImage (BinaryData::fader_level_png, BinaryData::fader_level_pngSize);

    if (enableButton != nullptr)
        enableButton->setBounds (12, 10, enableImage.getWidth(), enableImage.getHeight() / 2);

    logoButton.setBounds (227, 7, logoImage.getWidth(), logoImage.getHeight());

    if (levelSlider != nullptr)
        levelSlider->setBounds (107, faderTop, faderImage.getWidth(), faderHeight);

    if (driveSlider != nullptr)
        driveSlider->setBounds (198, faderTop, faderImage.getWidth(), faderHeight);

    if (hpfSlider != nullptr)
        hpfSlider->setBounds (288, faderTop, faderImage.getWidth(), faderHeight);

    for (size_t i = 0; i < keyButtons.size(); ++i)
        keyButtons[i].setBounds (keyPlaces[i].x, keyPlaces[i].y, keyWidth, keyHeight);

    if (! audioProcessor.introShown)
        introOverlayButton.setBounds (0, 0, editorWidth, editorHeight);

    updateBadgeButton.setBounds (450, 6, badgeSize, badgeSize);
}

//==============================================================================
void VellomaricAudioProcessorEditor::showAboutBox()
{
    const auto texts = textLanguageFor (DisplayLanguage::get()).texts;

    if (! updateAvailable->load())
    {
        openAboutWindow (texts.aboutTitle, texts.aboutMessage, aboutCloseCallback());
        return;
    }

    updateWindow = std::make_unique<juce::AlertWindow> (texts.questionTitle, texts.questionMessage,
                                                        juce::MessageBoxIconType::WarningIcon);
    updateWindow->addButton (texts.getVersionButton, AboutBoxTexts::getVersionResult);
    updateWindow->addButton (texts.laterButton, AboutBoxTexts::laterResult);
    updateWindow->enterModalState (true, updateQuestionCallback (texts.aboutTitle, texts.aboutMessage), false);
    updateWindow->grabKeyboardFocus();
}

void VellomaricAudioProcessorEditor::openAboutWindow (const juce::String& title, const juce::String& message,
                                                      juce::ModalComponentManager::Callback* onClose)
{
    aboutWindow = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::NoIcon);
    aboutWindow->addButton (AboutBoxTexts::aboutButtonText, AboutBoxTexts::aboutButtonResult);
    aboutWindow->enterModalState (true, onClose, false);
    aboutWindow->grabKeyboardFocus();
}

// The framework may finish a dialog's modal state after the editor has gone (the editor
// deletes its windows, and the framework then calls back with 0), so each callback holds the
// editor only weakly and does nothing once it is gone.
juce::ModalComponentManager::Callback* VellomaricAudioProcessorEditor::aboutCloseCallback()
{
    return juce::ModalCallbackFunction::create ([editor = SafePointer<VellomaricAudioProcessorEditor> (this)] (int result)
    {
        if (editor != nullptr)
            editor->closeAboutWindow (result);
    });
}

juce::ModalComponentManager::Callback* VellomaricAudioProcessorEditor::aboutAfterUpdateCloseCallback()
{
    return aboutCloseCallback();
}

juce::ModalComponentManager::Callback* VellomaricAudioProcessorEditor::updateQuestionCallback (const juce::String& aboutTitle,
                                                                                                const juce::String& aboutMessage)
{
    return juce::ModalCallbackFunction::create ([editor = SafePointer<VellomaricAudioProcessorEditor> (this),
                                                 aboutTitle, aboutMessage] (int result)
    {
        if (editor != nullptr)
            editor->onUpdateQuestionResult (aboutTitle, aboutMessage, result);
    });
}

void VellomaricAudioProcessorEditor::closeAboutWindow (int result)
{
    // The window stays, hidden, until the next About box replaces it.
    if (aboutWindow != nullptr)
    {
        aboutWindow->exitModalState (result);
        aboutWindow->setVisible (false);
    }
}

void VellomaricAudioProcessorEditor::onUpdateQuestionResult (const juce::String& aboutTitle,
                                                             const juce::String& aboutMessage,
                                                             int result)
{
    if (updateWindow != nullptr)
    {
        updateWindow->exitModalState (result);
        updateWindow->setVisible (false);
    }

    if (result == AboutBoxTexts::getVersionResult)
    {
        MakerWebSite::openRootPage();
        return;
    }

    // The second button, or the question closed without one: the About box this click built.
    openAboutWindow (aboutTitle, aboutMessage, aboutAfterUpdateCloseCallback());
}
