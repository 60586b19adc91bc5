/*
 * Implements the shared drawing helpers used by every artwork painter: blank ARGB images, vertical
 * strips of frames, font lookup, engraved text, recessed wells, elliptical glows, vent slits, the
 * table of drive vents and seven-segment glyphs. Painters call paintStrip and draw each frame in
 * frame-local coordinates, calling the other helpers from inside the frame callback. Both font
 * overloads go through one check that ends the process when the requested face is not installed.
 * driveVents builds its table once, on first call, from the glow placements in ArtworkLayout.
 */
#include "ArtworkPainting.h"

#include <iostream>

namespace ArtworkPainting
{
juce::Image makeImage (int width, int height)
{
    // The true argument clears the pixels to transparent, so whatever a painter leaves untouched
    // stays see-through in the exported image.
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

juce::Image paintStrip (int width, int frameHeight, int frames,
                        const std::function<void (juce::Graphics&, int frame)>& paintFrame)
{
    auto image = makeImage (width, frameHeight * frames);
    juce::Graphics g (image);

    for (int frame = 0; frame < frames; ++frame)
    {
        // Restoring the state after each frame keeps the clip and origin from piling up. setOrigin
        // is relative to the current origin, so without the restore frame 2 would start at 3 x
        // frameHeight instead of 2 x frameHeight.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, frame * frameHeight, width, frameHeight);
        g.setOrigin (0, frame * frameHeight);
        paintFrame (g, frame);
    }

    return image;
}

namespace
{
    juce::Font checked (const juce::Font& f, const juce::String& family)
    {
        // The font is accepted only when the resolved typeface reports the exact family that was
        // asked for. This catches the case where JUCE quietly substitutes another face.
        if (f.getTypefacePtr() == nullptr || f.getTypefacePtr()->getName() != family)
        {
            std::cerr << "Missing typeface: " << family << std::endl;
            // Exits the whole generator rather than throwing, so no image is written with the
            // wrong lettering.
            std::exit (1);
        }

        return f;
    }
}

juce::Font font (const juce::String& family, float height, int styleFlags)
{
    return checked (juce::Font (family, height, styleFlags), family);
}

juce::Font font (const juce::String& family, const juce::String& style, float height)
{
    return checked (juce::Font (family, style, height), family);
}

void drawEngravedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                       const juce::Font& f, juce::Colour colour, juce::Justification justification)
{
    g.setFont (f);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    // The shadow copy goes first, one pixel lower at 80% black, and the coloured text is drawn
    // over it, so only a dark edge shows below each glyph.
    g.drawText (text, area.translated (0.0f, 1.0f), justification, false);
    g.setColour (colour);
    g.drawText (text, area, justification, false);
}

void drawWell (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour fill)
{
    // Three layers are drawn in turn: a faint white copy one pixel lower forms the bottom
    // highlight, a near-black copy half a pixel larger forms the rim, and the fill with 1.5 px
    // trimmed off its top leaves the dark rim visible as a lip.
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    g.fillRoundedRectangle (area.translated (0.0f, 1.0f).expanded (0.5f), cornerSize);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillRoundedRectangle (area.expanded (0.5f), cornerSize);
    g.setColour (fill);
    g.fillRoundedRectangle (area.withTrimmedTop (1.5f), cornerSize);

    // Inner shadow under the top lip.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), 0.0f, area.getY(),
                                             juce::Colours::transparentBlack, 0.0f, area.getY() + 6.0f, false));
    g.fillRoundedRectangle (area, cornerSize);
}

void fillGlow (juce::Graphics& g, juce::Point<float> centre, float radiusX, float radiusY,
               juce::Colour colour, float centreAlpha)
{
    juce::Graphics::ScopedSaveState state (g);
    // This scales y by radiusY / radiusX about the centre, so the circle drawn below becomes an
    // ellipse. For example, a 16 x 12 key lamp is squashed vertically to 0.75.
    g.addTransform (juce::AffineTransform::scale (1.0f, radiusY / radiusX, centre.x, centre.y));

    // The radial gradient reaches zero alpha at radiusX. The stops at 0.35 and 0.7 hold 55% and
    // 15% of centreAlpha, which gives a soft falloff.
    juce::ColourGradient gradient (colour.withAlpha (centreAlpha), centre.x, centre.y,
                                   colour.withAlpha (0.0f), centre.x + radiusX, centre.y, true);
    gradient.addColour (0.35, colour.withAlpha (centreAlpha * 0.55f));
    gradient.addColour (0.7, colour.withAlpha (centreAlpha * 0.15f));
    g.setGradientFill (gradient);
    g.fillEllipse (centre.x - radiusX, centre.y - radiusX, radiusX * 2.0f, radiusX * 2.0f);
}

juce::Array<juce::Rectangle<float>> ventSlits (juce::Rectangle<float> area, int count, bool horizontal)
{
    juce::Array<juce::Rectangle<float>> slits;
    const auto length = horizontal ? area.getHeight() : area.getWidth();
    // For example, the vent at glowA is 124 px high with 9 horizontal slits: pitch is about 13.78,
    // thickness about 6.2 (never below 2), and the first slit starts about 3.79 px down, centred
    // in its pitch.
    const auto pitch = length / (float) count;
    const auto thickness = juce::jmax (2.0f, pitch * 0.45f);

    for (int i = 0; i < count; ++i)
    {
        const auto offset = pitch * (float) i + (pitch - thickness) * 0.5f;
        slits.add (horizontal ? juce::Rectangle<float> (area.getX(), area.getY() + offset, area.getWidth(), thickness)
                              : juce::Rectangle<float> (area.getX() + offset, area.getY(), thickness, area.getHeight()));
    }

    return slits;
}

const std::array<Vent, 5>& driveVents()
{
    using namespace ArtworkLayout;
    // Built once and kept for the life of the process. Each entry pairs a glow placement with its
    // vent area in panel pixels, its slit count and its orientation.
    static const std::array<Vent, 5> vents {{
        { glowA, { 18.0f, 298.0f, 48.0f, 124.0f }, 9, true },
        { glowB, { 16.0f, 450.0f, 150.0f, 12.0f }, 15, false },
        { glowC, { 6.0f, 544.0f, 6.0f, 70.0f }, 1, false },
        { glowD, { 408.0f, 222.0f, 60.0f, 84.0f }, 6, false },
        { glowE, { 418.0f, 480.0f, 22.0f, 56.0f }, 5, true },
    }};
    return vents;
}

void drawGlyph (juce::Graphics& g, juce::juce_wchar character, juce::Colour colour)
{
    // Segment layout: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
    static const char* const segmentsForDigit[] = { "abcdef", "bc", "abdeg", "abcdg", "bcfg",
                                                    "acdfg", "acdefg", "abc", "abcdefg", "abcdfg" };

    g.setColour (colour);

    if (character == '.')
    {
        g.fillRoundedRectangle (6.5f, 13.0f, 3.0f, 3.0f, 0.8f);
        return;
    }

    // Any character other than a digit or '.' draws nothing.
    if (character < '0' || character > '9')
        return;

    // All values are cell coordinates inside the 16 x 17 glyph, and t is the segment thickness.
    constexpr float left = 2.5f, right = 13.5f, top = 1.0f, bottom = 16.0f, t = 2.2f;
    const float mid = (top + bottom) * 0.5f;

    // Each segment is a hexagon with pointed ends inset by 0.8, which leaves a small gap where
    // segments meet.
    auto horizontalSegment = [&] (float y)
    {
        juce::Path p;
        p.startNewSubPath (left + 0.8f, y);
        p.lineTo (left + 0.8f + t * 0.5f, y - t * 0.5f);
        p.lineTo (right - 0.8f - t * 0.5f, y - t * 0.5f);
        p.lineTo (right - 0.8f, y);
        p.lineTo (right - 0.8f - t * 0.5f, y + t * 0.5f);
        p.lineTo (left + 0.8f + t * 0.5f, y + t * 0.5f);
        p.closeSubPath();
        return p;
    };

    auto verticalSegment = [&] (float x, float y0, float y1)
    {
        juce::Path p;
        p.startNewSubPath (x, y0 + 0.8f);
        p.lineTo (x + t * 0.5f, y0 + 0.8f + t * 0.5f);
        p.lineTo (x + t * 0.5f, y1 - 0.8f - t * 0.5f);
        p.lineTo (x, y1 - 0.8f);
        p.lineTo (x - t * 0.5f, y1 - 0.8f - t * 0.5f);
        p.lineTo (x - t * 0.5f, y0 + 0.8f + t * 0.5f);
        p.closeSubPath();
        return p;
    };

    // Centre lines are pulled in by half the thickness, so the outer edges of the segments sit on
    // the cell bounds. For example, the top segment spans y 1.0 to 3.2.
    const auto segmentTop = top + t * 0.5f;
    const auto segmentBottom = bottom - t * 0.5f;
    const auto leftX = left + t * 0.5f;
    const auto rightX = right - t * 0.5f;

    // Looks up the segment string by digit. For example, '7' gives "abc", which is the top bar
    // plus both right-hand verticals.
    for (auto s = segmentsForDigit[character - '0']; *s != 0; ++s)
    {
        switch (*s)
        {
            case 'a': g.fillPath (horizontalSegment (segmentTop)); break;
            case 'b': g.fillPath (verticalSegment (rightX, segmentTop, mid)); break;
            case 'c': g.fillPath (verticalSegment (rightX, mid, segmentBottom)); break;
            case 'd': g.fillPath (horizontalSegment (segmentBottom)); break;
            case 'e': g.fillPath (verticalSegment (leftX, mid, segmentBottom)); break;
            case 'f': g.fillPath (verticalSegment (leftX, segmentTop, mid)); break;
            case 'g': g.fillPath (horizontalSegment (mid)); break;
            default: break;
        }
    }
}
}
