#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's look-and-feel family.

    The base makes a linear slider draw nothing but its thumb; each variant replaces one more
    drawing operation for one kind of control and draws it from the embedded artwork (or, for
    the update badge, from plain shapes). Every control gets an object of its own, created and
    freed by the editor on the message thread. Images are fetched from JUCE's image cache at
    every draw; no object keeps one.

    Only the intro overlay's variant changes the three counters; the editor's timer reads its
    animationStep to learn when the intro has run.
*/
struct CustomLookAndFeel : public juce::LookAndFeel_V3
{
    CustomLookAndFeel();
    ~CustomLookAndFeel() override;

    /** Fills the slider's background colour, then draws the thumb; no track, no ticks. */
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           const juce::Slider::SliderStyle, juce::Slider&) override;

    int warmUpCount;     ///< intro draws so far, counted in steps of 2
    int animationStep;   ///< intro frame step, raised by 2 per drawn intro frame
    float fadeAlpha;     ///< opacity of the fading last intro frame

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel)
};

/** Level fader cap: one frame of fader_level_png, following the thumb. */
struct CustomLookAndFeel_SliderL : public CustomLookAndFeel
{
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                const juce::Slider::SliderStyle, juce::Slider&) override;
};

/** Drive fader cap: one frame of fader_drive_png, following the thumb. */
struct CustomLookAndFeel_SliderD : public CustomLookAndFeel
{
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                const juce::Slider::SliderStyle, juce::Slider&) override;
};

/** HPF fader cap: one frame of fader_hpf_png, following the thumb. */
struct CustomLookAndFeel_SliderH : public CustomLookAndFeel
{
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                const juce::Slider::SliderStyle, juce::Slider&) override;
};

/** Enable toggle: the off (upper) or on (lower) half of enable_png at the toggle's corner. */
struct CustomLookAndFeel_EnableBtn : public CustomLookAndFeel
{
    void drawTickBox (juce::Graphics&, juce::Component&,
                      float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

/** White key toggle: one half of key_white_png at the toggle's corner. */
struct CustomLookAndFeel_KeyWhiteBtn : public CustomLookAndFeel
{
    void drawTickBox (juce::Graphics&, juce::Component&,
                      float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

/** Black key toggle: one half of key_black_png at the toggle's corner. */
struct CustomLookAndFeel_KeyBlackBtn : public CustomLookAndFeel
{
    void drawTickBox (juce::Graphics&, juce::Component&,
                      float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

/** Intro overlay: after a short warm-up, one frame of intro_png per draw, the last one fading.
    It counts draws, not time; animationStep reaches 52 when the intro has run. */
struct CustomLookAndFeel_HighLight : public CustomLookAndFeel
{
    void drawImageButton (juce::Graphics&, juce::Image*,
                          int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity,
                          juce::ImageButton&) override;
};

/** Update badge: a red disc with a white exclamation mark, in a 24 x 24 button. */
struct CustomLookAndFeel_NoticationBtn : public CustomLookAndFeel
{
    void drawImageButton (juce::Graphics&, juce::Image*,
                          int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity,
                          juce::ImageButton&) override;
};
