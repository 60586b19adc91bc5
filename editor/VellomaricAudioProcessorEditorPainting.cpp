// The editor's own drawing: background, readouts, the ring display, glows and lamps. The
// child controls draw themselves on top through their look-and-feels.

#include "VellomaricAudioProcessorEditor.h"

#include "BinaryData.h"

#include <algorithm>
#include <charconv>

namespace
{
    // Every image comes from the cache at each paint: it decodes once and stays cached while
    // the editor repaints, and the editor keeps no pictures of its own.
    juce::Image cached (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    /** Copies a whole image at its own size, so nothing is ever scaled. */
    void drawWhole (juce::Graphics& g, const juce::Image& image, int x, int y)
    {
        g.drawImage (image, x, y, image.getWidth(), image.getHeight(), 0, 0, image.getWidth(), image.getHeight());
    }

    constexpr int levelReadoutX = 112;
    constexpr int driveReadoutX = 201;
    constexpr int hpfReadoutX = 293;
    constexpr int readoutY = 406;

    constexpr int maxReadoutLength = 5;      // "100.0"
    constexpr int glyphCount = 11;           // "0" to "9", then the point
    constexpr int pointGlyph = 10;
    constexpr int pointOffset = 6;           // the point's cell starts left of the pen...
    constexpr int advanceAfterPoint = 10;    // ...and the tenths follow it closer

    constexpr int ringX = 402;
    constexpr int ringY = 99;
    constexpr int ringSize = 72;
    constexpr int lastRingFrame = 11;
}

//==============================================================================
void VellomaricAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    const auto background = cached (BinaryData::background_png, BinaryData::background_pngSize);
    g.drawImage (background, 0, 0, editorWidth, editorHeight, 0, 0, background.getWidth(), background.getHeight());

    drawNumber (g, levelReadoutX, levelDisplay);
    drawNumber (g, driveReadoutX, driveDisplay);
    drawNumber (g, hpfReadoutX, hpfDisplay);

    // The three rings share the display window, each turned by its own fader; a frame per
    // eleventh of travel, the last one only at the very top.
    const std::array<std::pair<juce::Slider*, juce::Image>, 3> rings {
        { { levelSlider.get(), cached (BinaryData::ring_level_png, BinaryData::ring_level_pngSize) },
          { driveSlider.get(), cached (BinaryData::ring_drive_png, BinaryData::ring_drive_pngSize) },
          { hpfSlider.get(), cached (BinaryData::ring_hpf_png, BinaryData::ring_hpf_pngSize) } } };

    for (const auto& [fader, ring] : rings)
    {
        if (fader == nullptr)
            continue;

        const auto frame = static_cast<int> (fader->getValue() * lastRingFrame);
        g.drawImage (ring, ringX, ringY, ringSize, ringSize, 0, frame * ringSize, ringSize, ringSize);
    }

    // The audio thread stores the meter after every block; one load gives this paint one value.
    const auto meter = audioProcessor.meterLevel.load (std::memory_order_relaxed);

    struct Light
    {
        const char* data;
        int size;
        int x, y;
        float opacity;
    };

    const std::array<Light, 8> lights { {
        { BinaryData::glow_drive_a_png, BinaryData::glow_drive_a_pngSize, 0, 282, audioProcessor.shownDrive },
        { BinaryData::glow_drive_b_png, BinaryData::glow_drive_b_pngSize, 0, 445, audioProcessor.shownDrive },
        { BinaryData::glow_drive_c_png, BinaryData::glow_drive_c_pngSize, 0, 532, audioProcessor.shownDrive },
        { BinaryData::glow_drive_d_png, BinaryData::glow_drive_d_pngSize, 394, 209, audioProcessor.shownDrive },
        { BinaryData::glow_drive_e_png, BinaryData::glow_drive_e_pngSize, 335, 461, audioProcessor.shownDrive },
        { BinaryData::lamp_blue_png, BinaryData::lamp_blue_pngSize, 416, 361, audioProcessor.shownHpf },
        { BinaryData::lamp_orange_png, BinaryData::lamp_orange_pngSize, 398, 327, audioProcessor.shownLevel },
        { BinaryData::lamp_yellow_png, BinaryData::lamp_yellow_pngSize, 43, 56, meter } } };

    for (const auto& light : lights)
    {
        g.setOpacity (light.opacity);
        drawWhole (g, cached (light.data, light.size), light.x, light.y);
    }
}

//==============================================================================
void VellomaricAudioProcessorEditor::drawNumber (juce::Graphics& g, int x, double value)
{
    // One decimal, correctly rounded with exact halves to the even digit, and always with a
    // point: unlike printf, to_chars ignores the C locale that a host may have changed.
    std::array<char, 32> buffer {};
    const auto result = std::to_chars (buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 1);
    const auto length = std::min (static_cast<int> (result.ptr - buffer.data()), maxReadoutLength);

    const auto glyphWidth = cached (BinaryData::digits_png, BinaryData::digits_pngSize).getWidth();

    // Right-aligned: hundreds, tens and units at 0, 16 and 32, the point at 42, tenths at 54.
    auto pen = x + (maxReadoutLength - length) * glyphWidth;

    for (int i = 0; i < length; ++i)
    {
        if (i > 0)
            pen += buffer[(size_t) i - 1] == '.' ? glyphWidth - advanceAfterPoint : glyphWidth;

        drawDigit (g, pen, buffer[(size_t) i]);
    }
}

void VellomaricAudioProcessorEditor::drawDigit (juce::Graphics& g, int x, char character)
{
    const auto digits = cached (BinaryData::digits_png, BinaryData::digits_pngSize);
    const auto glyphWidth = digits.getWidth();
    const auto glyphHeight = digits.getHeight() / glyphCount;

    const auto isPoint = character == '.';
    auto glyph = 0;

    if (character >= '0' && character <= '9')
        glyph = character - '0';
    else if (isPoint)
        glyph = pointGlyph;

    const auto drawX = isPoint ? x - pointOffset : x;
    g.drawImage (digits, drawX, readoutY, glyphWidth, glyphHeight, 0, glyph * glyphHeight, glyphWidth, glyphHeight);
}
