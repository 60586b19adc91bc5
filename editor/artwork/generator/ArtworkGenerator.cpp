// Writes the editor's embedded images into editor/artwork/. See README.md for the command.

#include "ArtworkPainting.h"

#include <iostream>

namespace
{
using namespace ArtworkLayout;
using namespace ArtworkPainting;

bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to a file that already exists, so the old file is deleted first and
    // each run writes a fresh PNG instead of trailing bytes after the previous one.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;

    // Failing to open the file and failing to encode it give the same message; the caller stops at
    // the first false.
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "Cannot write " << file.getFullPathName() << std::endl;
        return false;
    }

    return true;
}

// The name serves both as the file stem (name + ".png") and as the key that find looks up, so the
// two must agree.
struct NamedImage
{
    juce::String name;
    juce::Image image;
};

// Images are written in this order; the ring indices 0, 1 and 2 follow the level, drive and HPF
// order used everywhere else.
std::vector<NamedImage> paintAll()
{
    std::vector<NamedImage> images;
    const auto vents = driveVents();

    images.push_back ({ "background", paintBackground() });
    images.push_back ({ "intro", paintIntro() });
    images.push_back ({ "logo", paintLogo() });
    images.push_back ({ "digits", paintDigits() });
    images.push_back ({ "fader_level", paintFaderCaps (Palette::amber) });
    images.push_back ({ "fader_drive", paintFaderCaps (Palette::driveRed) });
    images.push_back ({ "fader_hpf", paintFaderCaps (Palette::hpfBlue) });
    images.push_back ({ "ring_level", paintRing (0) });
    images.push_back ({ "ring_drive", paintRing (1) });
    images.push_back ({ "ring_hpf", paintRing (2) });
    images.push_back ({ "enable", paintEnable() });
    images.push_back ({ "key_white", paintKey (false) });
    images.push_back ({ "key_black", paintKey (true) });
    images.push_back ({ "lamp_yellow", paintLamp (lampYellow, Palette::lampYellow, 15.0f) });
    images.push_back ({ "lamp_orange", paintLamp (lampOrange, Palette::lampOrange, 9.0f) });
    images.push_back ({ "lamp_blue", paintLamp (lampBlue, Palette::hpfBlue, 9.0f) });

    // Each vent supplies both the glow's file name and its painting, so the glow names come from
    // the layout, not from this list.
    for (const auto& vent : vents)
        images.push_back ({ vent.glow.name, paintGlow (vent) });

    return images;
}

// A linear search by exact name, where the first match wins. An unknown name asserts in debug
// builds and returns a static empty image, so the returned reference stays valid.
const juce::Image& find (const std::vector<NamedImage>& images, const juce::String& name)
{
    for (const auto& named : images)
        if (named.name == name)
            return named.image;

    jassertfalse;
    static const juce::Image none;
    return none;
}

/** The panel as the editor shows it, for checking the artwork by eye: every control in place,
    the readouts showing the fader values, lamps and glows at the given brightness. */
juce::Image composite (const std::vector<NamedImage>& images, float level, float drive, float hpf,
                       float meter, int selectedKey, int introFrame)
{
    // Repeats the editor's paint step by step so the preview matches what the plug-in draws,
    // including the readout arithmetic, ring frames and light opacities.
    auto panel = makeImage (panelWidth, panelHeight);
    juce::Graphics g (panel);
    g.drawImageAt (find (images, "background"), 0, 0);

    const auto& digits = find (images, "digits");
    const float values[] = { level, drive, hpf };
    // The same mapping the editor's timer uses: level 0.725 reads 72.5, and HPF 0.4 reads 0.4 * 90
    // + 10 = 46.
    const double readouts[] = { level * 100.0, drive * 100.0, hpf * 90.0 + 10.0 };

    for (int channel = 0; channel < 3; ++channel)
    {
        const auto text = juce::String (readouts[channel], 1);
        // Right-aligned to five cells. For "72.5" (length 4) the pen starts one glyph width in;
        // the point is drawn 6 px left of its pen, and the tenths follow glyphWidth - 10 after it.
        auto pen = readoutX[(size_t) channel] + (5 - text.length()) * glyphWidth;

        for (int i = 0; i < text.length(); ++i)
        {
            if (i > 0)
                pen += text[i - 1] == '.' ? glyphWidth - 10 : glyphWidth;

            // Cell 10 of the strip is the point, and cells 0 to 9 are the digits.
            const auto glyph = text[i] == '.' ? 10 : text[i] - '0';
            g.drawImage (digits, text[i] == '.' ? pen - 6 : pen, readoutY, glyphWidth, glyphHeight,
                         0, glyph * glyphHeight, glyphWidth, glyphHeight);
        }

        const char* const rings[] = { "ring_level", "ring_drive", "ring_hpf" };
        // Truncation gives one frame per eleventh of travel: 0.725 * 11 = 7.975 gives frame 7, and
        // frame 11 appears only at 1.0.
        const auto frame = (int) (values[channel] * 11.0f);
        g.drawImage (find (images, rings[channel]), ringX, ringY, ringSize, ringSize, 0, frame * ringSize, ringSize, ringSize);
    }

    const std::pair<const char*, float> lights[] = { { "glow_drive_a", drive }, { "glow_drive_b", drive }, { "glow_drive_c", drive },
                                                     { "glow_drive_d", drive }, { "glow_drive_e", drive }, { "lamp_blue", hpf },
                                                     { "lamp_orange", level }, { "lamp_yellow", meter } };
    // Paired with lights by index, so the two arrays must keep the same order and length.
    const ArtworkLayout::Placed places[] = { glowA, glowB, glowC, glowD, glowE, lampBlue, lampOrange, lampYellow };

    for (size_t i = 0; i < std::size (lights); ++i)
    {
        g.setOpacity (lights[i].second);
        g.drawImageAt (find (images, lights[i].first), places[i].x, places[i].y);
    }

    // Reset so the caps, keys, logo and badge below draw fully opaque, not at the meter's opacity.
    g.setOpacity (1.0f);

    const char* const caps[] = { "fader_level", "fader_drive", "fader_hpf" };

    for (int channel = 0; channel < 3; ++channel)
    {
        // A value of 1 puts the cap at faderY, and a value of 0 puts it capTravel lower.
        const auto travelled = 1.0f - values[channel];
        // The five cap frames cycle as the value rises: 0.725 * 25 = 18.125 gives 18 % 5 = 3.
        const auto frame = (int) ((1.0f - travelled) * 25.0f) % 5;
        g.drawImage (find (images, caps[channel]), faderX[(size_t) channel], faderY + (int) (travelled * (float) capTravel),
                     faderWidth, capFrameHeight, 0, frame * capFrameHeight, faderWidth, capFrameHeight);
    }

    // Always takes the strip's second cell (source y = enableSize).
    g.drawImage (find (images, "enable"), enablePos.x, enablePos.y, enableSize, enableSize, 0, enableSize, enableSize, enableSize);

    // Maps each key's position on the white or black row to its key index, so selectedKey 9 lights
    // the sixth white key. A lit key draws the lower cell of its image.
    static constexpr int whiteIndex[] = { 0, 2, 4, 5, 7, 9, 11 };
    static constexpr int blackIndex[] = { 1, 3, 6, 8, 10 };

    for (size_t i = 0; i < whiteKeyX.size(); ++i)
        g.drawImage (find (images, "key_white"), whiteKeyX[i], whiteKeyY, keyWidth, keyHeight,
                     0, whiteIndex[i] == selectedKey ? keyHeight : 0, keyWidth, keyHeight);

    for (size_t i = 0; i < blackKeyX.size(); ++i)
        g.drawImage (find (images, "key_black"), blackKeyX[i], blackKeyY, keyWidth, keyHeight,
                     0, blackIndex[i] == selectedKey ? keyHeight : 0, keyWidth, keyHeight);

    g.drawImageAt (find (images, "logo"), logoPos.x, logoPos.y);

    // The update badge is drawn in code by the editor; mirror it here.
    g.setColour (juce::Colour (0xffff0000));
    // A 24 px red disc with a white bar and dot.
    g.fillEllipse ((float) badgePos.x, (float) badgePos.y, 24.0f, 24.0f);
    g.setColour (juce::Colours::white);
    g.fillRect (badgePos.x + 10, badgePos.y + 4, 4, 10);
    g.fillRect (badgePos.x + 10, badgePos.y + 17, 4, 4);

    // A negative introFrame leaves the overlay out. Otherwise one panel-height frame of the intro
    // strip covers the whole panel.
    if (introFrame >= 0)
        g.drawImage (find (images, "intro"), 0, 0, panelWidth, panelHeight, 0, introFrame * panelHeight, panelWidth, panelHeight);

    return panel;
}

/** A pixel-doubled crop, for judging small details such as the digits. */
juce::Image zoom (const juce::Image& image, juce::Rectangle<int> area, int factor)
{
    // With a factor of 3, a 280 x 110 crop becomes 840 x 330. The black fill shows through any
    // transparent pixels, and low resampling keeps the enlarged pixels square.
    auto zoomed = makeImage (area.getWidth() * factor, area.getHeight() * factor);
    juce::Graphics g (zoomed);
    g.fillAll (juce::Colours::black);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (image, 0, 0, zoomed.getWidth(), zoomed.getHeight(), area.getX(), area.getY(), area.getWidth(), area.getHeight());
    return zoomed;
}
}

int main (int argc, char** argv)
{
    // Exit codes are 2 for wrong usage, 1 for any directory or file failure and 0 for success.
    if (argc < 2)
    {
        std::cerr << "usage: VellomaricArtworkGenerator <artwork directory> [<preview directory>]" << std::endl;
        return 2;
    }

    // Paths are taken relative to the working directory.
    const juce::File outputDirectory (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (! outputDirectory.createDirectory())
    {
        std::cerr << "Cannot create " << outputDirectory.getFullPathName() << std::endl;
        return 1;
    }

    const auto images = paintAll();

    // Stops at the first failed write; any files already written stay in place.
    for (const auto& named : images)
        if (! writePng (named.image, outputDirectory.getChildFile (named.name + ".png")))
            return 1;

    if (argc >= 3)
    {
        const juce::File previewDirectory (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
        // Its result is not checked; if the directory is missing, the first write fails and
        // returns 1.
        previewDirectory.createDirectory();

        // The "playing" state reads 72.5, 35.0 and 46.0, lights key 9 and has no intro.
        const auto playing = composite (images, 0.725f, 0.35f, 0.4f, 0.8f, 9, -1);
        // The && chain stops at the first preview that cannot be written.
        const bool written = writePng (playing, previewDirectory.getChildFile ("preview_playing.png"))
                          && writePng (zoom (playing, { 100, 330, 280, 110 }, 3), previewDirectory.getChildFile ("zoom_readouts.png"))
                          && writePng (zoom (playing, { 0, 0, 480, 64 }, 2), previewDirectory.getChildFile ("zoom_header.png"))
                          && writePng (zoom (playing, { 300, 60, 180, 380 }, 2), previewDirectory.getChildFile ("zoom_right.png"))
                          && writePng (zoom (playing, { 30, 440, 420, 200 }, 2), previewDirectory.getChildFile ("zoom_keys.png"))
                          && writePng (composite (images, 0.0f, 0.0f, 0.0f, 0.0f, 0, -1), previewDirectory.getChildFile ("preview_idle.png"))
                          && writePng (composite (images, 1.0f, 1.0f, 1.0f, 1.0f, 11, -1), previewDirectory.getChildFile ("preview_full.png"))
                          && writePng (composite (images, 0.5f, 0.2f, 0.6f, 0.3f, 3, 5), previewDirectory.getChildFile ("preview_intro5.png"))
                          && writePng (composite (images, 0.5f, 0.2f, 0.6f, 0.3f, 3, 12), previewDirectory.getChildFile ("preview_intro12.png"));

        if (! written)
            return 1;
    }

    return 0;
}
