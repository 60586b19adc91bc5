/*
 * Paints the panel's fixed artwork into images: paintBackground builds the whole unlit panel,
 * while paintLogo, paintLamp, paintGlow and paintIntro render the pieces laid over it.
 * paintBackground layers its parts in drawing order, so later parts (the key bed, the screws, the
 * outer bevel) cover earlier ones. Every position comes from ArtworkLayout helpers such as
 * faderCentreX, capCentreY, lampCentre and ventSlits. Because the unlit bezels and vents and their
 * lit overlays call the same helpers with the same arguments, the overlays line up with the panel
 * beneath them. The helpers share no state; each one paints straight into the Graphics it is
 * given.
 */
#include "ArtworkPainting.h"

// The panel: brushed dark metal with three fader channels, readout windows, the display window,
// the lamps' bezels, the vents the drive glows light up and the key bed.
namespace ArtworkPainting
{
namespace
{
    using namespace ArtworkLayout;

    // The face used for every engraved label; the logo text alone uses logoFace.
    const juce::String labelFace { "DejaVu Sans" };
    const juce::String logoFace { "URW Gothic" };

    // Fills a vertical gradient, then lays one random streak on each pixel row. A fixed seed gives
    // the same streaks on every run, so the generated images stay identical.
    void paintBrushedMetal (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom, juce::int64 seed)
    {
        g.setGradientFill (juce::ColourGradient (top, 0.0f, (float) area.getY(), bottom, 0.0f, (float) area.getBottom(), false));
        g.fillRect (area);

        // Streaks run the full width, so each row stays one colour and compresses well.
        juce::Random random (seed);

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            // One draw per row. A shade below 0.5 darkens the row and one above it lightens it:
            // shade 0.1 gives black at alpha 0.02, and shade 0.9 gives white at alpha 0.014. The
            // strongest streaks are black at 0.025 and white at 0.0175.
            const auto shade = random.nextFloat();
            g.setColour (shade < 0.5f ? juce::Colours::black.withAlpha (0.05f * (0.5f - shade))
                                      : juce::Colours::white.withAlpha (0.035f * (shade - 0.5f)));
            g.fillRect (area.getX(), y, area.getWidth(), 1);
        }
    }

    // A screw head is a shadow disc one pixel lower than the head, a lit head, then a slot across
    // it at the given angle in radians.
    void drawScrew (juce::Graphics& g, juce::Point<float> c, float angle)
    {
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (c.x - 5.0f, c.y - 4.0f, 10.0f, 10.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff9aa0a8), c.x - 3.0f, c.y - 3.0f,
                                                 juce::Colour (0xff3a3e44), c.x + 3.0f, c.y + 4.0f, false));
        g.fillEllipse (c.x - 4.5f, c.y - 4.5f, 9.0f, 9.0f);
        g.setColour (juce::Colour (0xff1e2024));
        const auto slot = juce::Line<float>::fromStartAndAngle (c, 4.0f, angle);
        // Mirroring the slot's end through the centre (2c − end) makes the slot run 4 px to each
        // side of c, 8 px in all.
        g.drawLine ({ c * 2.0f - slot.getEnd(), slot.getEnd() }, 1.6f);
    }

    void drawChannel (juce::Graphics& g, int channel, const juce::String& name, juce::Colour accent, const juce::String& unit)
    {
        const auto cx = faderCentreX (channel);
        // The channel plate sits 1 px inside each side of the fader column and runs from y 68 to y
        // 440.
        const auto strip = juce::Rectangle<float> ((float) faderX[(size_t) channel] + 1.0f, 68.0f, (float) faderWidth - 2.0f, 372.0f);

        // A slightly darker plate carries the channel.
        g.setColour (juce::Colours::black.withAlpha (0.18f));
        g.fillRoundedRectangle (strip, 6.0f);
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.drawRoundedRectangle (strip.reduced (0.5f), 6.0f, 1.0f);

        // Name with an accent bar under it.
        drawEngravedText (g, name, { strip.getX(), 74.0f, strip.getWidth(), 16.0f },
                          font (labelFace, 13.0f, juce::Font::bold), Palette::engraving, juce::Justification::centred);
        g.setColour (accent.withAlpha (0.85f));
        g.fillRoundedRectangle (cx - 14.0f, 93.0f, 28.0f, 2.5f, 1.2f);

        // Scale: ten steps over the cap's travel, numbers on the left, ticks on both sides.
        const auto numberFont = font (labelFace, 7.5f, juce::Font::plain);

        // Runs 21 positions, step 0 to 20, at capCentreY(step / 20). Even steps get 6 px major
        // ticks and odd steps 3 px minor ones.
        for (int step = 0; step <= 20; ++step)
        {
            // Rounding and adding 0.5 puts the tick's centre on a pixel centre. The 1 px fill at y
            // − 0.5 then starts on a whole row and stays crisp.
            const auto y = std::round (capCentreY ((float) step / 20.0f)) + 0.5f;
            const auto major = step % 2 == 0;
            const auto length = major ? 6.0f : 3.0f;
            g.setColour ((major ? Palette::engraving : Palette::engravingDim).withAlpha (major ? 0.8f : 0.6f));
            // Ticks start 27 px from the channel centre and grow outward by their length, on the
            // left and on the right.
            g.fillRect (cx - 27.0f - length, y - 0.5f, length, 1.0f);
            g.fillRect (cx + 27.0f, y - 0.5f, length, 1.0f);

            // A number at every fourth step, reading step / 2: step 8 is labelled "4", so the
            // scale shows 0, 2, 4, 6, 8 and 10.
            if (step % 4 == 0)
                drawEngravedText (g, juce::String (step / 2), { cx - 44.0f, y - 6.0f, 9.0f, 12.0f },
                                  numberFont, Palette::engravingDim, juce::Justification::centredRight);
        }

        // The slot the cap rides in, a little longer than its travel.
        const auto slotTop = capCentreY (1.0f) - 16.0f;
        // The slot reaches 16 px past the cap centre at both ends of its travel, so the cap never
        // overhangs it.
        const auto slotBottom = capCentreY (0.0f) + 16.0f;
        drawWell (g, { cx - 4.0f, slotTop, 8.0f, slotBottom - slotTop }, 4.0f, Palette::well);

        // Readout window with unlit segments behind the digits.
        const auto windowX = (float) readoutX[(size_t) channel];
        // The window is 6 px wider than the readout on each side and 5 px taller above and below.
        const auto window = juce::Rectangle<float> (windowX - 6.0f, (float) readoutY - 5.0f, (float) readoutWidth + 12.0f, (float) glyphHeight + 10.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (window.expanded (2.0f), 5.0f);
        drawWell (g, window, 3.5f, juce::Colour (0xff0a0705));

        // Pixel offsets from readoutX for the ghost characters behind the readout, drawn at alpha
        // 0.07 so they only hint at unlit segments.
        for (const auto& [offset, character] : { std::pair<int, juce::juce_wchar> { 0, '8' }, { 16, '8' }, { 32, '8' }, { 42, '.' }, { 54, '8' } })
        {
            // drawGlyph paints at the current origin. Restoring the state after each glyph stops
            // the origin shifts from adding up across the loop.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin ((int) windowX + offset, readoutY);
            drawGlyph (g, character, Palette::amber.withAlpha (0.07f));
        }

        g.setColour (juce::Colours::white.withAlpha (0.05f));
        // A faint highlight over the top 45 % of the window, inset 2 px at the sides and 1 px at
        // top and bottom.
        g.fillRoundedRectangle (window.withHeight (window.getHeight() * 0.45f).reduced (2.0f, 1.0f), 2.5f);

        drawEngravedText (g, unit, { window.getX(), window.getBottom() + 3.0f, window.getWidth(), 11.0f },
                          font (labelFace, 9.0f, juce::Font::plain), Palette::engravingDim, juce::Justification::centred);
    }

    // The bezel ring is 4 px wider than the glass: a 15 px glass gets a 19 px bezel. The shadow
    // disc behind it is 1 px wider at each side and reaches 2 px lower.
    void drawLampBezel (juce::Graphics& g, juce::Point<float> c, float glassRadius, juce::Colour glass)
    {
        const auto bezel = glassRadius + 4.0f;
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (c.x - bezel - 1.0f, c.y - bezel, bezel * 2.0f + 2.0f, bezel * 2.0f + 2.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffa5abb3), c.x, c.y - bezel,
                                                 juce::Colour (0xff2c2f34), c.x, c.y + bezel, false));
        g.fillEllipse (c.x - bezel, c.y - bezel, bezel * 2.0f, bezel * 2.0f);

        // A radial gradient from just above the centre. It goes from slightly darkened glass to
        // much darker glass at the rim, which makes the lamp read as unlit.
        g.setGradientFill (juce::ColourGradient (glass.darker (0.2f), c.x, c.y - glassRadius * 0.4f,
                                                 glass.darker (2.5f), c.x, c.y + glassRadius, true));
        g.fillEllipse (c.x - glassRadius, c.y - glassRadius, glassRadius * 2.0f, glassRadius * 2.0f);
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        // A small reflection ellipse above the centre. It uses the same shape as the lit lamp's
        // highlight in paintLamp, so the two match when the lit image is shown.
        g.fillEllipse (c.x - glassRadius * 0.55f, c.y - glassRadius * 0.75f, glassRadius * 0.7f, glassRadius * 0.45f);
    }

    void drawVent (juce::Graphics& g, const Vent& vent)
    {
        // A recessed well 4 px larger than the slit area on every side.
        drawWell (g, vent.area.expanded (4.0f), 3.0f, juce::Colour (0xff15171a));

        // Uses the same ventSlits call as paintGlow, so the lit slits fall exactly on these dark
        // ones.
        for (const auto& slit : ventSlits (vent.area, vent.slits, vent.horizontal))
        {
            g.setColour (juce::Colours::white.withAlpha (0.08f));
            // A light copy 1 px lower, covered by the black slit, leaves a 1 px lit lip along each
            // slit's lower edge.
            g.fillRoundedRectangle (slit.translated (0.0f, 1.0f), 1.0f);
            g.setColour (juce::Colour (0xff030303));
            g.fillRoundedRectangle (slit, 1.0f);
        }
    }

    void drawKeyBed (juce::Graphics& g)
    {
        const auto bed = juce::Rectangle<float> (34.0f, 468.0f, 414.0f, 170.0f);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRoundedRectangle (bed.expanded (2.0f), 8.0f);
        drawWell (g, bed, 7.0f, juce::Colour (0xff101114));

        // Each key gets a dark well 2 px larger than the key on every side.
        auto slot = [&] (int x, int y)
        {
            drawWell (g, juce::Rectangle<float> ((float) x, (float) y, (float) keyWidth, (float) keyHeight).expanded (2.0f),
                      6.0f, juce::Colour (0xff050506));
        };

        for (auto x : whiteKeyX)
            slot (x, whiteKeyY);

        for (auto x : blackKeyX)
            slot (x, blackKeyY);

        // Note names in the gap between the two rows, each under or over its key.
        static const char* const names[] = { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };
        // Maps the i-th white key position to its entry in names, and blackIndex does the same for
        // black keys. The loops below index these tables by position in whiteKeyX and blackKeyX,
        // so those hold at most seven and five positions.
        static constexpr int whiteIndex[] = { 0, 2, 4, 5, 7, 9, 11 };
        static constexpr int blackIndex[] = { 1, 3, 6, 8, 10 };
        const auto nameFont = font (labelFace, 8.5f, juce::Font::bold);

        // Both rows of names sit at y 551, in the gap between the key rows. White-key names are
        // dimmer than black-key names.
        for (size_t i = 0; i < whiteKeyX.size(); ++i)
            drawEngravedText (g, names[whiteIndex[i]], { (float) whiteKeyX[i], 551.0f, (float) keyWidth, 10.0f },
                              nameFont, Palette::engravingDim, juce::Justification::centred);

        for (size_t i = 0; i < blackKeyX.size(); ++i)
            drawEngravedText (g, names[blackIndex[i]], { (float) blackKeyX[i], 551.0f, (float) keyWidth, 10.0f },
                              nameFont, Palette::engraving, juce::Justification::centred);

        drawEngravedText (g, "KEY", { 40.0f, 474.0f, 32.0f, 10.0f }, font (labelFace, 8.5f, juce::Font::bold),
                          Palette::engravingDim, juce::Justification::centredLeft);
    }
}

juce::Image paintBackground()
{
    auto image = makeImage (panelWidth, panelHeight);
    juce::Graphics g (image);

    // A fixed seed, so the brushed streaks are the same each time the artwork is generated.
    paintBrushedMetal (g, { 0, 0, panelWidth, panelHeight }, Palette::panelTop, Palette::panelBottom, 0x5eed);

    // Header band with the logo plate.
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    // The header is a darkened band 62 px tall. Its lower edge gets a black line at row 61 and a
    // light line at row 62, which read as a groove.
    g.fillRect (0, 0, panelWidth, 62);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillRect (0, 62, panelWidth, 1);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (0, 61, panelWidth, 1);
    // The dark well in the header that the logo plate sits in.
    drawWell (g, { 220.0f, 5.0f, 254.0f, 51.0f }, 6.0f, juce::Colour (0xff131518));

    // Power switch well and its label.
    const auto enableCentre = juce::Rectangle<int> (enablePos.x, enablePos.y, enableSize, enableSize).toFloat().getCentre();
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // A dark 48 px disc shifted 1 px down, then a faint rim at the true centre, giving a recess
    // around the power switch.
    g.fillEllipse (juce::Rectangle<float> (48.0f, 48.0f).withCentre (enableCentre.translated (0.0f, 1.0f)));
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.drawEllipse (juce::Rectangle<float> (48.0f, 48.0f).withCentre (enableCentre), 1.0f);
    drawEngravedText (g, "POWER", { 62.0f, 16.0f, 60.0f, 12.0f }, font (labelFace, 9.0f, juce::Font::bold),
                      Palette::engraving, juce::Justification::centredLeft);
    drawEngravedText (g, "SUB-BASS ENHANCER", { 62.0f, 30.0f, 150.0f, 12.0f }, font (labelFace, 8.0f, juce::Font::plain),
                      Palette::engravingDim, juce::Justification::centredLeft);

    // Output lamp.
    drawLampBezel (g, lampCentre (lampYellow), 15.0f, Palette::lampYellow.withSaturation (0.5f).darker (1.2f));
    drawEngravedText (g, "SUB OUT", { 42.0f, 134.0f, 80.0f, 12.0f }, font (labelFace, 9.0f, juce::Font::bold),
                      Palette::engraving, juce::Justification::centred);

    // Model plate on the left.
    const auto plate = juce::Rectangle<float> (14.0f, 166.0f, 80.0f, 96.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3f47), 0.0f, plate.getY(),
                                             juce::Colour (0xff23262b), 0.0f, plate.getBottom(), false));
    g.fillRoundedRectangle (plate, 4.0f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (plate, 4.0f, 1.0f);
    drawEngravedText (g, "MODEL", { plate.getX(), 176.0f, plate.getWidth(), 10.0f }, font (labelFace, 7.5f, juce::Font::plain),
                      Palette::engravingDim, juce::Justification::centred);
    drawEngravedText (g, "VM-1", { plate.getX(), 188.0f, plate.getWidth(), 20.0f }, font (labelFace, 17.0f, juce::Font::bold),
                      Palette::engraving, juce::Justification::centred);
    drawEngravedText (g, "KARVO-AUDIO", { plate.getX(), 214.0f, plate.getWidth(), 10.0f }, font (labelFace, 7.5f, juce::Font::bold),
                      Palette::engravingDim, juce::Justification::centred);
    drawEngravedText (g, "TUNED SUB", { plate.getX(), 232.0f, plate.getWidth(), 10.0f }, font (labelFace, 7.5f, juce::Font::plain),
                      Palette::engravingDim, juce::Justification::centred);
    drawEngravedText (g, "GENERATOR", { plate.getX(), 242.0f, plate.getWidth(), 10.0f }, font (labelFace, 7.5f, juce::Font::plain),
                      Palette::engravingDim, juce::Justification::centred);

    // One screw 6 px in from each corner of the plate, which spans 14..94 by 166..262.
    for (const auto& corner : { juce::Point<float> { 20.0f, 172.0f }, { 88.0f, 172.0f }, { 20.0f, 256.0f }, { 88.0f, 256.0f } })
        drawScrew (g, corner, 0.6f);

    // The channel index picks that column's entries in faderX and readoutX.
    drawChannel (g, 0, "LEVEL", Palette::amber, "%");
    drawChannel (g, 1, "DRIVE", Palette::driveRed, "%");
    drawChannel (g, 2, "HPF", Palette::hpfBlue, "Hz");

    // Display window for the rings.
    const auto display = juce::Rectangle<float> ((float) ringX, (float) ringY, (float) ringSize, (float) ringSize);
    drawEngravedText (g, "MONITOR", { display.getX(), 80.0f, display.getWidth(), 12.0f }, font (labelFace, 9.0f, juce::Font::bold),
                      Palette::engraving, juce::Justification::centred);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (display.expanded (6.0f), 6.0f);
    drawWell (g, display.expanded (3.0f), 4.0f, juce::Colour (0xff07090b));
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    // A faint crosshair through the display centre, stopping 4 px short of each edge.
    g.drawHorizontalLine ((int) display.getCentreY(), display.getX() + 4.0f, display.getRight() - 4.0f);
    g.drawVerticalLine ((int) display.getCentreX(), display.getY() + 4.0f, display.getBottom() - 4.0f);

    for (int ring = 0; ring < 3; ++ring)
    {
        // Three concentric guide rings with radii 31, 23 and 15 px, each stroked 3 px wide.
        const auto radius = 31.0f - (float) ring * 8.0f;
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.drawEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (display.getCentre()), 3.0f);
    }

    drawEngravedText (g, "L  D  H", { display.getX(), display.getBottom() + 8.0f, display.getWidth(), 10.0f },
                      font (labelFace, 8.0f, juce::Font::bold), Palette::engravingDim, juce::Justification::centred);

    // Vents the drive glows shine through.
    for (const auto& vent : driveVents())
        drawVent (g, vent);

    drawEngravedText (g, "HEAT", { 404.0f, 196.0f, 68.0f, 10.0f }, font (labelFace, 8.0f, juce::Font::bold),
                      Palette::engravingDim, juce::Justification::centred);

    // Level and HPF lamps.
    drawLampBezel (g, lampCentre (lampOrange), 9.0f, Palette::lampOrange.darker (1.4f));
    drawLampBezel (g, lampCentre (lampBlue), 9.0f, Palette::hpfBlue.darker (1.6f));
    // The labels are right-aligned and sit 5 px above each lamp centre, so they are centred on it
    // vertically.
    drawEngravedText (g, "LVL", { 380.0f, lampCentre (lampOrange).y - 5.0f, 30.0f, 10.0f }, font (labelFace, 8.0f, juce::Font::bold),
                      Palette::engravingDim, juce::Justification::centredRight);
    drawEngravedText (g, "HPF", { 380.0f, lampCentre (lampBlue).y - 5.0f, 50.0f, 10.0f }, font (labelFace, 8.0f, juce::Font::bold),
                      Palette::engravingDim, juce::Justification::centredRight);

    drawKeyBed (g);

    for (const auto& corner : { juce::Point<float> { 466.0f, 630.0f }, { 466.0f, 448.0f }, { 10.0f, 630.0f } })
        drawScrew (g, corner, 0.9f);

    // Outer bevel.
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    // Light top and left edges with dark bottom and right edges make a bevel lit from the top
    // left. It is drawn last so that nothing covers it.
    g.fillRect (0, 0, panelWidth, 1);
    g.fillRect (0, 0, 1, panelHeight);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillRect (0, panelHeight - 1, panelWidth, 1);
    g.fillRect (panelWidth - 1, 0, 1, panelHeight);

    return image;
}

juce::Image paintLogo()
{
    auto image = makeImage (logoWidth, logoHeight);
    juce::Graphics g (image);

    // Keep clear of the right end, where the update badge may sit over the logo.
    const auto textArea = juce::Rectangle<float> (12.0f, 2.0f, 196.0f, 32.0f);
    juce::GlyphArrangement glyphs;
    // Fits the name on one line inside textArea, from x 12 to 208.
    glyphs.addFittedText (font (logoFace, "Demi", 31.0f), "Vellomaric",
                          textArea.getX(), textArea.getY(), textArea.getWidth(), textArea.getHeight(),
                          juce::Justification::centredLeft, 1);
    juce::Path text;
    glyphs.createPath (text);

    g.setColour (juce::Colours::black.withAlpha (0.75f));
    // A dark copy 1.5 px lower is the drop shadow. The gradient fill drawn over it runs light at
    // the top to grey at the bottom.
    g.fillPath (text, juce::AffineTransform::translation (0.0f, 1.5f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff4f6f8), 0.0f, textArea.getY() + 4.0f,
                                             juce::Colour (0xff8c939c), 0.0f, textArea.getBottom() - 2.0f, false));
    g.fillPath (text);

    // A sine under the name: the sub tone the product adds.
    juce::Path sine;
    // 61 points 3.2 px apart run from x 14 to x 206 (14 + 60 × 3.2). They trace 1.5 cycles with an
    // amplitude of 3 px around y 40.
    for (int i = 0; i <= 60; ++i)
    {
        const auto x = 14.0f + (float) i * 3.2f;
        const auto y = 40.0f + 3.0f * std::sin ((float) i / 60.0f * juce::MathConstants<float>::twoPi * 1.5f);
        i == 0 ? sine.startNewSubPath (x, y) : sine.lineTo (x, y);
    }
    // A wide, faint stroke under a narrow, full-colour stroke gives the line a soft glow.
    g.setColour (Palette::amber.withAlpha (0.25f));
    g.strokePath (sine, juce::PathStrokeType (3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (Palette::amber);
    g.strokePath (sine, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    return image;
}

juce::Image paintIntro()
{
    constexpr int frames = 14;
    // The glint sits 198 px right of and 8 px below the logo's position, near the right end of the
    // logo text area.
    const auto glint = juce::Point<float> ((float) logoPos.x + 198.0f, (float) logoPos.y + 8.0f);

    return paintStrip (panelWidth, panelHeight, frames, [&] (juce::Graphics& g, int frame)
    {
        // The band crosses the panel diagonally in twelve steps; the last two frames are the glint.
        const auto progress = juce::jmin (1.0f, (float) frame / 11.0f);
        const auto bandX = -400.0f + progress * 1300.0f;
        // Frames 12 and 13 draw no band, only the glint.
        const auto strength = frame < 12 ? 0.42f : 0.0f;

        if (strength > 0.0f)
        {
            // A diagonal band: the gradient runs across it, perpendicular to its length. At 45
            // degrees each row repeats the one above shifted by a pixel, which keeps the PNG small.
            const auto across = juce::Point<float> (0.7071f, 0.7071f) * 90.0f;
            const auto centre = juce::Point<float> (bandX, (float) panelHeight * 0.5f);
            juce::ColourGradient band (juce::Colours::white.withAlpha (0.0f), centre - across,
                                       juce::Colours::white.withAlpha (0.0f), centre + across, false);
            band.addColour (0.42, juce::Colour (0xfffff3dc).withAlpha (strength * 0.6f));
            band.addColour (0.5, juce::Colour (0xfffff8ee).withAlpha (strength));
            band.addColour (0.58, juce::Colour (0xfffff3dc).withAlpha (strength * 0.6f));
            g.setGradientFill (band);
            g.fillRect (0, 0, panelWidth, panelHeight);
        }

        // The glint covers frames 10 to 13, overlapping the band's last two frames. Its size grows
        // 0.4, 0.75, 1.0 and then eases back to 0.6.
        if (frame >= 10)
        {
            // The glint on the logo: a soft bloom and a four-pointed star.
            const auto size = frame == 10 ? 0.4f : frame == 11 ? 0.75f : frame == 12 ? 1.0f : 0.6f;
            fillGlow (g, glint, 34.0f * size, 34.0f * size, juce::Colour (0xfffff6e0), 0.6f);

            juce::Path star;
            // Each arm reaches 30 × size from the centre, and the waist points sit 2.2 × size off
            // both axes, giving a thin four-pointed star.
            const auto arm = 30.0f * size, waist = 2.2f * size;
            star.startNewSubPath (glint.x - arm, glint.y);
            star.lineTo (glint.x - waist, glint.y - waist);
            star.lineTo (glint.x, glint.y - arm);
            star.lineTo (glint.x + waist, glint.y - waist);
            star.lineTo (glint.x + arm, glint.y);
            star.lineTo (glint.x + waist, glint.y + waist);
            star.lineTo (glint.x, glint.y + arm);
            star.lineTo (glint.x - waist, glint.y + waist);
            star.closeSubPath();
            g.setColour (juce::Colours::white.withAlpha (0.85f));
            g.fillPath (star);
            // A second star, turned 45° and at half size about the same centre, fills in the
            // diagonals.
            g.fillPath (star, juce::AffineTransform::rotation (juce::MathConstants<float>::pi * 0.25f, glint.x, glint.y)
                                  .scaled (0.5f, 0.5f, glint.x, glint.y));
        }
    });
}

juce::Image paintLamp (const ArtworkLayout::Placed& lamp, juce::Colour colour, float glassRadius)
{
    auto image = makeImage (lamp.width, lamp.height);
    juce::Graphics g (image);
    // Converts the lamp centre from panel coordinates into this image's own coordinates.
    const auto c = lampCentre (lamp) - lamp.bounds().getPosition().toFloat();
    // The halo radius is half the image's shorter side, so the glow fits inside the image.
    const auto halo = juce::jmin ((float) lamp.width, (float) lamp.height) * 0.5f;

    fillGlow (g, c, halo, halo, colour, 0.55f);
    // A radial gradient from white just above the centre to the lamp colour at the rim makes the
    // glass look lit from within.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white, c.x, c.y - glassRadius * 0.3f,
                                             colour, c.x + glassRadius, c.y, true));
    g.fillEllipse (c.x - glassRadius, c.y - glassRadius, glassRadius * 2.0f, glassRadius * 2.0f);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.fillEllipse (c.x - glassRadius * 0.55f, c.y - glassRadius * 0.75f, glassRadius * 0.7f, glassRadius * 0.45f);
    return image;
}

juce::Image paintGlow (const Vent& vent)
{
    auto image = makeImage (vent.glow.width, vent.glow.height);
    juce::Graphics g (image);
    // Shifting the origin lets everything below be drawn in panel coordinates while landing inside
    // the glow image.
    g.setOrigin (-vent.glow.bounds().getPosition());

    // The halo fades out inside the image, so no edge of it shows on the panel.
    const auto area = vent.area;
    const auto bounds = vent.glow.bounds().toFloat();
    const auto c = area.getCentre();
    // Each radius is half the slit area plus 18 px, but no more than the distance to the nearest
    // image edge, so the glow fades out inside the image. With an area 40 px wide whose centre
    // lies 30 px from the left edge, radiusX is min(38, 30, …) = 30.
    const auto radiusX = juce::jmin (area.getWidth() * 0.5f + 18.0f, c.x - bounds.getX(), bounds.getRight() - c.x);
    const auto radiusY = juce::jmin (area.getHeight() * 0.5f + 18.0f, c.y - bounds.getY(), bounds.getBottom() - c.y);
    fillGlow (g, c, radiusX, radiusY, Palette::driveRed, 0.55f);

    for (const auto& slit : ventSlits (area, vent.slits, vent.horizontal))
    {
        g.setColour (juce::Colour (0xffff5a2a));
        g.fillRoundedRectangle (slit, 1.0f);
        g.setColour (juce::Colour (0xffffc08a).withAlpha (0.8f));
        // Insets the long side by 2 px and the short side by 0.5 px, leaving a paler core. A
        // horizontal 30 × 3 slit gets a 26 × 2 core.
        g.fillRoundedRectangle (slit.reduced (slit.getWidth() > slit.getHeight() ? 2.0f : 0.5f,
                                              slit.getWidth() > slit.getHeight() ? 0.5f : 2.0f), 1.0f);
    }

    return image;
}
}
