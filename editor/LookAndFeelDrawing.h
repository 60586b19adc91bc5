#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

struct CustomLookAndFeel;

/** The drawing shared by the look-and-feel variants, which differ only in the embedded image
    they name. Each function takes the image's bytes, fetches it from JUCE's image cache and
    draws nothing when it does not decode.
*/
namespace LookAndFeelDrawing
{
    /** Draws the fader-cap frame for the thumb position, rolling through the strip's five
        frames as the cap travels; any style other than LinearVertical gets the framework's
        thumb instead. */
    void drawFaderCap (juce::LookAndFeel_V3& lookAndFeel, juce::Graphics& g,
                       int x, int y, int width, int height,
                       float sliderPos, float minSliderPos, float maxSliderPos,
                       juce::Slider::SliderStyle style, juce::Slider& slider,
                       const void* imageData, int imageSize);

    /** Draws the off (upper) or on (lower) half of a two-state image at (0, 0). */
    void drawToggleFrame (juce::Graphics& g, bool ticked, const void* imageData, int imageSize);

    /** Draws one step of the intro animation and advances the counters in `counters`; the
        counters advance even when the image does not decode, so the intro always ends. */
    void drawIntroStep (CustomLookAndFeel& counters, juce::Graphics& g,
                        const void* imageData, int imageSize);

    /** Draws the update badge: a red disc with a white exclamation mark in a 24 x 24 box. */
    void drawUpdateBadge (juce::Graphics& g);
}
