#include "ArtworkPainting.h"

// The controls and readouts drawn over the panel: fader caps, rings, digits, keys and the
// power switch.
namespace ArtworkPainting
{
namespace
{
    using namespace ArtworkLayout;

    constexpr int capFrames = 5;
    constexpr int ringFrames = 12;
    constexpr int toggleFrames = 2;

    juce::Colour ringColour (int ring)
    {
        return ring == 0 ? Palette::amber : ring == 1 ? Palette::driveRed : Palette::hpfBlue;
    }
}

juce::Image paintDigits()
{
    static const juce::String glyphs ("0123456789.");
    return paintStrip (glyphWidth, glyphHeight, glyphs.length(), [&] (juce::Graphics& g, int i)
    {
        // A faint bloom under each lit segment, then the segment itself.
        for (const auto& [dx, dy] : { std::pair<float, float> { -0.8f, 0.0f }, { 0.8f, 0.0f }, { 0.0f, -0.8f }, { 0.0f, 0.8f } })
        {
            juce::Graphics::ScopedSaveState bloom (g);
            g.addTransform (juce::AffineTransform::translation (dx, dy));
            drawGlyph (g, glyphs[i], Palette::amber.withAlpha (0.18f));
        }

        drawGlyph (g, glyphs[i], Palette::amber.brighter (0.15f));
    });
}

juce::Image paintFaderCaps (juce::Colour accent)
{
    return paintStrip (faderWidth, capFrameHeight, capFrames, [&] (juce::Graphics& g, int frame)
    {
        const auto cap = juce::Rectangle<float> (17.0f, 6.0f, 50.0f, 62.0f);

        // Drop shadow onto the panel.
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.fillRoundedRectangle (cap.translated (0.0f, 5.0f).expanded (2.0f), 6.0f);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRoundedRectangle (cap.translated (0.0f, 2.5f), 5.0f);

        // Body: a satin metal block, darker towards the bottom.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5c626b), 0.0f, cap.getY(),
                                                 juce::Colour (0xff24272c), 0.0f, cap.getBottom(), false));
        g.fillRoundedRectangle (cap, 5.0f);

        // The sheen: a soft band of light that sits further down on each frame, so the cap
        // seems to roll as it travels.
        const auto sheenY = cap.getY() + 6.0f + (float) frame * (cap.getHeight() - 12.0f) / (float) (capFrames - 1);
        {
            juce::Graphics::ScopedSaveState sheenState (g);
            g.reduceClipRegion (cap.toNearestInt());
            juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.0f), 0.0f, sheenY - 14.0f,
                                        juce::Colours::white.withAlpha (0.0f), 0.0f, sheenY + 14.0f, false);
            sheen.addColour (0.5, juce::Colours::white.withAlpha (0.32f));
            g.setGradientFill (sheen);
            g.fillRoundedRectangle (cap, 5.0f);
        }

        // Grip ridges above and below the line.
        for (int ridge = 0; ridge < 5; ++ridge)
        {
            for (const auto y : { cap.getY() + 7.0f + (float) ridge * 4.0f, cap.getBottom() - 9.0f - (float) ridge * 4.0f })
            {
                g.setColour (juce::Colours::black.withAlpha (0.45f));
                g.fillRect (cap.getX() + 6.0f, y, cap.getWidth() - 12.0f, 1.0f);
                g.setColour (juce::Colours::white.withAlpha (0.14f));
                g.fillRect (cap.getX() + 6.0f, y + 1.0f, cap.getWidth() - 12.0f, 1.0f);
            }
        }

        // The indicator line at the cap's centre, which reads against the scale.
        const auto centreY = (float) capFrameHeight * 0.5f;
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRect (cap.getX() + 2.0f, centreY - 2.0f, cap.getWidth() - 4.0f, 4.0f);
        g.setColour (accent);
        g.fillRect (cap.getX() + 3.0f, centreY - 1.0f, cap.getWidth() - 6.0f, 2.0f);

        // Edge light along the top and a dark rim.
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillRoundedRectangle (cap.getX() + 4.0f, cap.getY() + 0.5f, cap.getWidth() - 8.0f, 1.0f, 0.5f);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.drawRoundedRectangle (cap, 5.0f, 1.0f);
    });
}

juce::Image paintRing (int ring)
{
    const auto radius = 31.0f - (float) ring * 8.0f;
    const auto colour = ringColour (ring);
    const auto centre = juce::Point<float> ((float) ringSize * 0.5f, (float) ringSize * 0.5f);

    return paintStrip (ringSize, ringSize, ringFrames, [&] (juce::Graphics& g, int frame)
    {
        // A comet of light, its head one twelfth of a turn further on each frame: the whole arc is
        // stroked once, then faded pixel by pixel along the angle behind the head, so the tail
        // fades smoothly without seams between pieces.
        const auto head = juce::MathConstants<float>::twoPi * (float) frame / (float) ringFrames;
        const auto tailLength = juce::MathConstants<float>::pi * 0.75f;

        auto comet = makeImage (ringSize, ringSize);
        {
            juce::Graphics cometGraphics (comet);
            juce::Path arc;
            arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, head - tailLength, head, true);
            cometGraphics.setColour (colour);
            cometGraphics.strokePath (arc, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
        }

        {
            juce::Image::BitmapData pixels (comet, juce::Image::BitmapData::readWrite);

            for (int y = 0; y < ringSize; ++y)
            {
                for (int x = 0; x < ringSize; ++x)
                {
                    const auto angle = std::atan2 ((float) x + 0.5f - centre.x, centre.y - ((float) y + 0.5f));
                    const auto behind = std::fmod (head - angle + 2.0f * juce::MathConstants<float>::twoPi, juce::MathConstants<float>::twoPi);
                    const auto fade = behind <= tailLength ? 0.9f * (1.0f - behind / tailLength) : 0.0f;
                    pixels.setPixelColour (x, y, pixels.getPixelColour (x, y).withMultipliedAlpha (fade));
                }
            }
        }

        g.drawImageAt (comet, 0, 0);

        // Twelve faint notches mark the steps; the head is a bright bead.
        for (int notch = 0; notch < ringFrames; ++notch)
        {
            const auto p = centre.getPointOnCircumference (radius, juce::MathConstants<float>::twoPi * (float) notch / (float) ringFrames);
            g.setColour (colour.withAlpha (0.25f));
            g.fillEllipse (p.x - 1.0f, p.y - 1.0f, 2.0f, 2.0f);
        }

        const auto bead = centre.getPointOnCircumference (radius, head);
        fillGlow (g, bead, 7.0f, 7.0f, colour, 0.6f);
        g.setColour (colour.brighter (0.8f));
        g.fillEllipse (bead.x - 2.5f, bead.y - 2.5f, 5.0f, 5.0f);
    });
}

juce::Image paintEnable()
{
    return paintStrip (enableSize, enableSize, toggleFrames, [&] (juce::Graphics& g, int frame)
    {
        const auto on = frame == 1;
        const auto c = juce::Point<float> (21.0f, 21.0f);
        const auto lit = juce::Colour (0xff7dff6a);

        // Ring light around the button.
        g.setColour (juce::Colour (0xff0c0d0f));
        g.fillEllipse (1.0f, 1.0f, 40.0f, 40.0f);
        g.setColour (on ? lit : juce::Colour (0xff2a3a2a));
        g.drawEllipse (3.0f, 3.0f, 36.0f, 36.0f, 2.0f);
        if (on)
            fillGlow (g, c, 20.0f, 20.0f, lit, 0.25f);

        // Button face, pressed in a touch when on.
        const auto face = juce::Rectangle<float> (30.0f, 30.0f).withCentre (c.translated (0.0f, on ? 0.5f : 0.0f));
        g.setGradientFill (juce::ColourGradient (juce::Colour (on ? 0xff4c5158 : 0xff5e646d), 0.0f, face.getY(),
                                                 juce::Colour (on ? 0xff1e2125 : 0xff25282d), 0.0f, face.getBottom(), false));
        g.fillEllipse (face);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.drawEllipse (face, 1.0f);

        // Power symbol.
        juce::Path symbol;
        symbol.addCentredArc (c.x, c.y + 1.0f, 7.5f, 7.5f, 0.0f, 0.7f, juce::MathConstants<float>::twoPi - 0.7f, true);
        symbol.startNewSubPath (c.x, c.y - 8.5f);
        symbol.lineTo (c.x, c.y + 0.5f);
        const auto stroke = juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

        if (on)
        {
            g.setColour (lit.withAlpha (0.35f));
            g.strokePath (symbol, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        g.setColour (on ? lit.brighter (0.3f) : juce::Colour (0xff8b9098));
        g.strokePath (symbol, stroke);
    });
}

juce::Image paintKey (bool black)
{
    return paintStrip (keyWidth, keyHeight, toggleFrames, [&] (juce::Graphics& g, int frame)
    {
        const auto on = frame == 1;
        const auto key = juce::Rectangle<float> (1.0f, 1.0f, (float) keyWidth - 2.0f, (float) keyHeight - 2.0f);
        const auto lip = on ? 2.0f : 5.0f; // a pressed key shows less of its front edge

        // Front edge, then the top surface.
        g.setColour (black ? juce::Colour (0xff050506) : juce::Colour (0xff8f8a80));
        g.fillRoundedRectangle (key, 5.0f);

        const auto top = key.withTrimmedBottom (lip);
        const auto topColour = black ? juce::Colour (on ? 0xff2c2620 : 0xff25272b) : juce::Colour (on ? 0xfffff0d6 : 0xfff2efe8);
        const auto bottomColour = black ? juce::Colour (on ? 0xff15110d : 0xff0e0f11) : juce::Colour (on ? 0xffe9cfa6 : 0xffcfcac0);
        g.setGradientFill (juce::ColourGradient (topColour, 0.0f, top.getY(), bottomColour, 0.0f, top.getBottom(), false));
        g.fillRoundedRectangle (top, 5.0f);

        // A slightly dished face inside the rim catches the light from above.
        const auto face = top.reduced (4.0f, 3.0f).withTrimmedTop (2.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (black ? 0.35f : 0.08f), 0.0f, face.getY(),
                                                 juce::Colours::white.withAlpha (black ? 0.07f : 0.18f), 0.0f, face.getBottom(), false));
        g.fillRoundedRectangle (face, 3.5f);

        g.setColour (juce::Colours::white.withAlpha (black ? 0.25f : 0.6f));
        g.fillRoundedRectangle (top.getX() + 4.0f, top.getY() + 1.5f, top.getWidth() - 8.0f, 1.2f, 0.6f);

        // The selection lamp near the top of the key.
        const auto lamp = juce::Point<float> (key.getCentreX(), key.getY() + 12.0f);

        if (on)
        {
            fillGlow (g, lamp, 16.0f, 12.0f, Palette::amber, 0.7f);
            g.setColour (juce::Colour (0xffffe2b0));
        }
        else
        {
            g.setColour (black ? juce::Colour (0xff3a2c1c) : juce::Colour (0xffb8aa94));
        }

        g.fillEllipse (lamp.x - 4.0f, lamp.y - 2.5f, 8.0f, 5.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (lamp.x - 4.0f, lamp.y - 2.5f, 8.0f, 5.0f, 0.8f);

        g.setColour (juce::Colours::black.withAlpha (0.85f));
        g.drawRoundedRectangle (key, 5.0f, 1.0f);
    });
}
}
