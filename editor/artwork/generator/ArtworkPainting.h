#pragma once

#include "ArtworkLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** Drawing helpers and the palette shared by all of the generated artwork. */
namespace ArtworkPainting
{
    namespace Palette
    {
        const juce::Colour panelTop { 0xff2b2f36 };
        const juce::Colour panelBottom { 0xff17191d };
        const juce::Colour well { 0xff0b0c0e };
        const juce::Colour engraving { 0xffc9ced6 };
        const juce::Colour engravingDim { 0xff7d838c };
        const juce::Colour amber { 0xffffb347 };
        const juce::Colour driveRed { 0xffff3b24 };
        const juce::Colour hpfBlue { 0xff47b8ff };
        const juce::Colour lampYellow { 0xffffe14a };
        const juce::Colour lampOrange { 0xffff8a1f };
    }

    /** A cleared ARGB image, the format the PNG writer turns into 8-bit RGBA. */
    [[nodiscard]] juce::Image makeImage (int width, int height);

    /** A strip of `frames` frames stacked from the top; `paintFrame` draws each one with the
        origin at the frame's top left and the drawing clipped to it. */
    [[nodiscard]] juce::Image paintStrip (int width, int frameHeight, int frames,
                                          const std::function<void (juce::Graphics&, int frame)>& paintFrame);

    /** A font from the installed typefaces; stops the generator when the face is missing,
        since a silent fallback would change the artwork. */
    [[nodiscard]] juce::Font font (const juce::String& family, float height, int styleFlags);
    [[nodiscard]] juce::Font font (const juce::String& family, const juce::String& style, float height);

    /** Light text with a dark shadow below it, as if engraved and filled. */
    void drawEngravedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                           const juce::Font& f, juce::Colour colour, juce::Justification justification);

    /** A recessed rounded rectangle: dark fill, shadow along the top, highlight along the bottom. */
    void drawWell (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour fill);

    /** A radial glow of the colour, full at the centre and gone at `radius`. */
    void fillGlow (juce::Graphics& g, juce::Point<float> centre, float radiusX, float radiusY,
                   juce::Colour colour, float centreAlpha);

    /** The slits of an air vent inside `area`; horizontal slits run left to right. */
    [[nodiscard]] juce::Array<juce::Rectangle<float>> ventSlits (juce::Rectangle<float> area, int count, bool horizontal);

    /** The vents that the drive glows light up, in panel coordinates, one per glow. */
    struct Vent
    {
        ArtworkLayout::Placed glow;
        juce::Rectangle<float> area;
        int slits;
        bool horizontal;
    };

    [[nodiscard]] const std::array<Vent, 5>& driveVents();

    /** One seven-segment glyph ("0"-"9" or ".") in a 16 x 17 cell at the top left of g. */
    void drawGlyph (juce::Graphics& g, juce::juce_wchar character, juce::Colour colour);

    /** The panel and every image, by the file stem the editor embeds them under. */
    [[nodiscard]] juce::Image paintBackground();
    [[nodiscard]] juce::Image paintIntro();
    [[nodiscard]] juce::Image paintLogo();
    [[nodiscard]] juce::Image paintDigits();
    [[nodiscard]] juce::Image paintFaderCaps (juce::Colour accent);
    [[nodiscard]] juce::Image paintRing (int ring);
    [[nodiscard]] juce::Image paintEnable();
    [[nodiscard]] juce::Image paintKey (bool black);
    [[nodiscard]] juce::Image paintLamp (const ArtworkLayout::Placed& lamp, juce::Colour colour, float glassRadius);
    [[nodiscard]] juce::Image paintGlow (const Vent& vent);
}
