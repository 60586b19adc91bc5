/*
 * Drawing bodies for the editor's look-and-feel family. The base constructor sets the intro
 * counters, and the base slider fills its background before making the virtual thumb call. Each
 * fader, toggle and intro variant hands one embedded image and its byte size to a shared
 * LookAndFeelDrawing routine, so the variants differ only in which artwork they pass. The update
 * badge variant passes no artwork at all.
 */
#include "CustomLookAndFeel.h"

#include "LookAndFeelDrawing.h"

#include <BinaryData.h>

CustomLookAndFeel::CustomLookAndFeel()
{
    // The intro starts with no draws counted and its fading frame fully opaque; the editor's timer
    // waits for animationStep to reach the intro's end, so it must start from 0.
    warmUpCount = 0;
    animationStep = 0;
    fadeAlpha = 1.0f;
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

void CustomLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float minSliderPos, float maxSliderPos,
                                          const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The background fill stands in for a track. The thumb call is virtual, so each fader variant
    // paints its own cap over the fill; the base class falls back to LookAndFeel_V3's thumb.
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

//==============================================================================
void CustomLookAndFeel_SliderL::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                       float sliderPos, float minSliderPos, float maxSliderPos,
                                                       const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The three fader variants pass the same slider geometry and differ only in the image bytes
    // and size they hand over.
    LookAndFeelDrawing::drawFaderCap (*this, g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                      style, slider, BinaryData::fader_level_png, BinaryData::fader_level_pngSize);
}

void CustomLookAndFeel_SliderD::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                       float sliderPos, float minSliderPos, float maxSliderPos,
                                                       const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    LookAndFeelDrawing::drawFaderCap (*this, g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                      style, slider, BinaryData::fader_drive_png, BinaryData::fader_drive_pngSize);
}

void CustomLookAndFeel_SliderH::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                       float sliderPos, float minSliderPos, float maxSliderPos,
                                                       const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    LookAndFeelDrawing::drawFaderCap (*this, g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                      style, slider, BinaryData::fader_hpf_png, BinaryData::fader_hpf_pngSize);
}

//==============================================================================
void CustomLookAndFeel_EnableBtn::drawTickBox (juce::Graphics& g, juce::Component&, float, float, float, float,
                                               bool ticked, bool, bool, bool)
{
    // JUCE's box coordinates and the enabled, highlighted and down flags are ignored; only the
    // ticked state and the image reach the drawing routine.
    LookAndFeelDrawing::drawToggleFrame (g, ticked, BinaryData::enable_png, BinaryData::enable_pngSize);
}

void CustomLookAndFeel_KeyWhiteBtn::drawTickBox (juce::Graphics& g, juce::Component&, float, float, float, float,
                                                 bool ticked, bool, bool, bool)
{
    LookAndFeelDrawing::drawToggleFrame (g, ticked, BinaryData::key_white_png, BinaryData::key_white_pngSize);
}

void CustomLookAndFeel_KeyBlackBtn::drawTickBox (juce::Graphics& g, juce::Component&, float, float, float, float,
                                                 bool ticked, bool, bool, bool)
{
    LookAndFeelDrawing::drawToggleFrame (g, ticked, BinaryData::key_black_png, BinaryData::key_black_pngSize);
}

//==============================================================================
void CustomLookAndFeel_HighLight::drawImageButton (juce::Graphics& g, juce::Image*, int, int, int, int,
                                                   const juce::Colour&, float, juce::ImageButton&)
{
    // Passing *this lets the routine work on this object's own counters, so each intro overlay
    // counts its own draws.
    LookAndFeelDrawing::drawIntroStep (*this, g, BinaryData::intro_png, BinaryData::intro_pngSize);
}

void CustomLookAndFeel_NoticationBtn::drawImageButton (juce::Graphics& g, juce::Image*, int, int, int, int,
                                                       const juce::Colour&, float, juce::ImageButton&)
{
    // The image, colour and opacity JUCE passes are all ignored; the badge is drawn from shapes
    // alone.
    LookAndFeelDrawing::drawUpdateBadge (g);
}
