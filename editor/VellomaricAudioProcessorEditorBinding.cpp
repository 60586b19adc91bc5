// The editor's two-way binding to the parameters: the timer that pulls them into the controls
// and the listeners that push the user's edits out to the host.

#include "VellomaricAudioProcessorEditor.h"

#include "CustomLookAndFeel.h"

namespace
{
    // The intro overlay's animation has run once its step passes this.
    constexpr int lastIntroStep = 50;

    constexpr int maxParameterNameLength = 100;

    void showValue (juce::Slider* fader, float value)
    {
        if (fader != nullptr)
            fader->setValue (static_cast<double> (value), juce::dontSendNotification);
    }
}

//==============================================================================
// The editor polls rather than listening to the parameters, so the host, automation and MIDI
// can change them from any thread while the controls follow on the message thread. Nothing
// set here sends a notification, so nothing comes back as a parameter write.
void VellomaricAudioProcessorEditor::timerCallback()
{
    auto& p = audioProcessor;

    if (enableButton != nullptr)
        enableButton->setToggleState (p.enableParameter->get(), juce::dontSendNotification);

    showValue (levelSlider.get(), p.levelParameter->get());
    showValue (driveSlider.get(), p.driveParameter->get());
    showValue (hpfSlider.get(), p.hpfParameter->get());

    levelDisplay = static_cast<double> (p.levelParameter->get()) * 100.0;
    driveDisplay = static_cast<double> (p.driveParameter->get()) * 100.0;
    hpfDisplay = static_cast<double> (p.hpfParameter->get()) * 90.0 + 10.0;

    selectedKey = VellomaricAudioProcessor::keyValueToIndex (static_cast<double> (p.keyParameter->get()));
    updateKeyButtons();

    p.shownLevel = p.levelParameter->get();
    p.shownDrive = p.driveParameter->get();
    p.shownHpf = p.hpfParameter->get();

    // An editor opened after the intro has run has no overlay look-and-feel to ask.
    if (! p.introShown)
        if (auto* intro = dynamic_cast<CustomLookAndFeel_HighLight*> (&introOverlayButton.getLookAndFeel()))
            if (intro->animationStep > lastIntroStep)
                p.introShown = true;

    if (p.introShown)
        introOverlayButton.setVisible (false);

    if (! isShowing())
        return;

    updateBadgeButton.setVisible (updateAvailable->load());
    repaint();
}

void VellomaricAudioProcessorEditor::updateKeyButtons()
{
    if (! juce::isPositiveAndBelow (selectedKey, static_cast<int> (keyButtons.size())))
        return;

    for (size_t i = 0; i < keyButtons.size(); ++i)
        keyButtons[i].setToggleState (static_cast<int> (i) == selectedKey, juce::dontSendNotification);
}

//==============================================================================
juce::AudioProcessorParameter* VellomaricAudioProcessorEditor::findParameterNamedLike (const juce::Component& control) const
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (maxParameterNameLength) == control.getName())
            return parameter;

    return nullptr;
}

juce::AudioParameterFloat* VellomaricAudioProcessorEditor::findFloatParameter (const juce::Component& control) const
{
    return dynamic_cast<juce::AudioParameterFloat*> (findParameterNamedLike (control));
}

juce::AudioParameterBool* VellomaricAudioProcessorEditor::findBoolParameter (const juce::Component& control) const
{
    return dynamic_cast<juce::AudioParameterBool*> (findParameterNamedLike (control));
}

//==============================================================================
// A drag is one gesture for the host (one undo step, one automation pass) with a value per
// change in between; the framework calls these only for the user's edits.
void VellomaricAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    auto* parameter = findFloatParameter (*slider);

    if (parameter == nullptr)
        return;

    if (slider == levelSlider.get() || slider == driveSlider.get() || slider == hpfSlider.get())
        *parameter = static_cast<float> (slider->getValue());
}

void VellomaricAudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    if (auto* parameter = findFloatParameter (*slider))
        parameter->beginChangeGesture();
}

void VellomaricAudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    if (auto* parameter = findFloatParameter (*slider))
        parameter->endChangeGesture();
}

void VellomaricAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &logoButton || button == &updateBadgeButton)
    {
        showAboutBox();
        return;
    }

    if (auto* parameter = findBoolParameter (*button); parameter != nullptr && button == enableButton.get())
    {
        const auto enabled = button->getToggleState();
        parameter->beginChangeGesture();
        *parameter = enabled;
        parameter->endChangeGesture();
    }

    // A key is a choice, not a movement: no gesture. The previously lit key stays lit until
    // the next tick puts it out.
    for (size_t i = 0; i < keyButtons.size(); ++i)
    {
        if (button == &keyButtons[i])
        {
            const auto index = static_cast<int> (i);
            selectedKey = index;
            *audioProcessor.keyParameter = static_cast<float> (VellomaricAudioProcessor::keyIndexToValue (index));
            return;
        }
    }
}
