#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where the editor puts its controls and draws its images. The panel is painted around these
    places so that slots, windows and lamps sit exactly under what the editor draws. */
namespace ArtworkLayout
{
    constexpr int panelWidth = 480;
    constexpr int panelHeight = 640;

    // Faders: 84 x 280 each; the cap frame (84 x 75) travels from y 0 to y 200 inside the fader.
    constexpr std::array<int, 3> faderX { 107, 198, 288 };
    constexpr int faderY = 106;
    constexpr int faderWidth = 84;
    constexpr int faderHeight = 280;
    constexpr int capFrameHeight = 75;
    constexpr int capTravel = 200;

    /** Panel y of the cap's centre line for a fader value 0..1 (1 at the top). */
    constexpr float capCentreY (float value) { return (float) faderY + (float) capFrameHeight * 0.5f + (float) capTravel * (1.0f - value); }
    constexpr float faderCentreX (int channel) { return (float) faderX[(size_t) channel] + (float) faderWidth * 0.5f; }

    // Readouts: 16 x 17 glyph cells; hundreds, tens, units at +0, +16, +32, point at +42,
    // tenths at +54, the last cell ending at +70.
    constexpr std::array<int, 3> readoutX { 112, 201, 293 };
    constexpr int readoutY = 406;
    constexpr int readoutWidth = 70;
    constexpr int glyphWidth = 16;
    constexpr int glyphHeight = 17;

    // The square display window where the three rings turn, one over the other.
    constexpr int ringX = 402;
    constexpr int ringY = 99;
    constexpr int ringSize = 72;

    constexpr juce::Point<int> enablePos { 12, 10 };
    constexpr int enableSize = 42;
    constexpr juce::Point<int> logoPos { 227, 7 };
    constexpr int logoWidth = 238;
    constexpr int logoHeight = 47;
    constexpr juce::Point<int> badgePos { 450, 6 };

    constexpr int keyWidth = 51;
    constexpr int keyHeight = 71;
    constexpr std::array<int, 7> whiteKeyX { 47, 103, 159, 215, 271, 327, 383 };
    constexpr int whiteKeyY = 562;
    constexpr std::array<int, 5> blackKeyX { 75, 131, 243, 299, 355 };
    constexpr int blackKeyY = 479;

    struct Placed
    {
        const char* name;
        int x, y, width, height;

        [[nodiscard]] juce::Rectangle<int> bounds() const { return { x, y, width, height }; }
    };

    // The lamps and glows, at the places the editor draws them.
    constexpr Placed glowA { "glow_drive_a", 0, 282, 84, 155 };
    constexpr Placed glowB { "glow_drive_b", 0, 445, 185, 53 };
    constexpr Placed glowC { "glow_drive_c", 0, 532, 19, 93 };
    constexpr Placed glowD { "glow_drive_d", 394, 209, 88, 110 };
    constexpr Placed glowE { "glow_drive_e", 335, 461, 138, 82 };
    constexpr Placed lampBlue { "lamp_blue", 416, 361, 63, 51 };
    constexpr Placed lampOrange { "lamp_orange", 398, 327, 68, 49 };
    constexpr Placed lampYellow { "lamp_yellow", 43, 56, 78, 80 };

    /** Centre of a lamp's glass, in panel pixels. */
    inline juce::Point<float> lampCentre (const Placed& lamp) { return lamp.bounds().toFloat().getCentre(); }
}
