// The editor's own drawing, rendered in process by the software renderer and compared with
// the artwork composed by hand at the panel's fixed places.

#include "VellomaricAudioProcessorEditor.h"

#include "ArtworkMatching.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

using ArtworkMatching::embedded;

namespace
{
    /** Lays `area` of `source` over `target` at `at`, with straight-colour source-over
        blending worked out here rather than by the renderer under test. */
    void composite (juce::Image& target, const juce::Image& source, juce::Rectangle<int> area,
                    juce::Point<int> at, float opacity = 1.0f)
    {
        // Both images are read and written as straight (unpremultiplied) colours, pixel by pixel.
        const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData out (target, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                // Some lights reach past the panel's edge; that part is never seen.
                if (! target.getBounds().contains (at.x + x, at.y + y))
                    continue;

                // The source pixel comes from the area; the destination pixel is at the same
                // offset from at.
                const auto s = in.getPixelColour (area.getX() + x, area.getY() + y);
                const auto d = out.getPixelColour (at.x + x, at.y + y);
                // sa is the source alpha scaled by opacity; the destination shows only through
                // what the source leaves, so da = destination alpha × (1 − sa).
                const auto sa = s.getFloatAlpha() * opacity;
                const auto da = d.getFloatAlpha() * (1.0f - sa);
                // For example, sa 0.5 over an opaque pixel gives da 0.5 and oa 1.
                const auto oa = sa + da;

                // Nothing covers this pixel, and dividing by oa below would be a division by zero.
                if (oa <= 0.0f)
                {
                    out.setPixelColour (at.x + x, at.y + y, juce::Colours::transparentBlack);
                    continue;
                }

                // Each channel is weighted by its share of alpha and divided by oa to stay
                // straight: red 1 at sa 0.5 over opaque black gives 0.5.
                const auto mix = [&] (float sc, float dc) { return (sc * sa + dc * da) / oa; };
                out.setPixelColour (at.x + x, at.y + y,
                                    juce::Colour::fromFloatRGBA (mix (s.getFloatRed(), d.getFloatRed()),
                                                                 mix (s.getFloatGreen(), d.getFloatGreen()),
                                                                 mix (s.getFloatBlue(), d.getFloatBlue()), oa));
            }
        }
    }

    void compositeWhole (juce::Image& target, const juce::Image& source, juce::Point<int> at, float opacity)
    {
        // Lays all of source at at.
        composite (target, source, source.getBounds(), at, opacity);
    }

    bool sameIn (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance)
    {
        // Crops both images to the area and hands the tolerance to samePixels as it is.
        return ArtworkMatching::samePixels (a.getClippedImage (area), b.getClippedImage (area), tolerance);
    }

    juce::Image background()
    {
        // createCopy makes a deep copy, so compositing onto it leaves the embedded image
        // untouched.
        return embedded (BinaryData::background_png, BinaryData::background_pngSize).createCopy();
    }

    //==============================================================================
    constexpr int readoutY = 406;
    // Glyphs are stacked in one column of the digits image: digit d starts at y = 17d, and the
    // point is glyph 10.
    constexpr int glyphWidth = 16;
    constexpr int glyphHeight = 17;

    /** The background with `text` set in the readout at x: right-aligned cells at 0 (hundreds),
        16 (tens), 32 (units), 42 (point) and 54 (tenths), drawn left to right. */
    juce::Image withReadout (juce::Image image, int x, const std::string& text)
    {
        // Right-aligned: "0.0" has 3 characters, so first = 5 − 3 = 2 and the characters land at
        // 32, 42 and 54; "100.0" fills all five cells.
        const std::array<int, 5> cells { 0, 16, 32, 42, 54 };
        const auto digits = embedded (BinaryData::digits_png, BinaryData::digits_pngSize);
        const auto first = cells.size() - text.size();

        for (size_t i = 0; i < text.size(); ++i)
        {
            // A '.' picks glyph 10; any digit picks its own value.
            const auto glyph = text[i] == '.' ? 10 : text[i] - '0';
            composite (image, digits, { 0, glyph * glyphHeight, glyphWidth, glyphHeight }, { x + cells[first + i], readoutY });
        }

        return image;
    }

    /** The readout's window and a glyph's width either side, where a misplaced glyph would land. */
    juce::Rectangle<int> readoutArea (int x)
    {
        // The 70-pixel window widened by one glyph on each side: it starts at x − 16 and is 102
        // wide.
        return { x - glyphWidth, readoutY, 70 + 2 * glyphWidth, glyphHeight };
    }

    // The left edges of the Level, Drive and HPF readout windows.
    constexpr int levelX = 112, driveX = 201, hpfX = 293;

    //==============================================================================
    class EditorPainting : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The intro is marked as shown, and the timer is stopped, so only show() ticks.
            processor.introShown = true;
            editor = std::make_unique<VellomaricAudioProcessorEditor> (processor);
            editor->stopTimer();
        }

        /** Level, Drive and HPF as a host sets them (normalised 0 to 1), then one tick. */
        void show (float level, float drive, float hpf)
        {
            // Each write notifies the host; the tick then copies the values into the editor.
            processor.levelParameter->setValueNotifyingHost (level);
            processor.driveParameter->setValueNotifyingHost (drive);
            processor.hpfParameter->setValueNotifyingHost (hpf);
            editor->timerCallback();
        }

        juce::Image render()
        {
            // A canvas the size of the editor; only the editor's own paint runs here, not its
            // children's.
            auto image = ArtworkMatching::canvas (VellomaricAudioProcessorEditor::editorWidth,
                                                  VellomaricAudioProcessorEditor::editorHeight);
            juce::Graphics g (image);
            editor->paint (g);
            return image;
        }

        VellomaricAudioProcessor processor;
        std::unique_ptr<VellomaricAudioProcessorEditor> editor;
    };
}

//==============================================================================
TEST_F (EditorPainting, ReadoutsShowOneDecimalRightAlignedInTheirWindows)
{
    struct Case { const char* name; float level, drive, hpf; std::string levelText, driveText, hpfText; };

    // Level and Drive read 100 times their value and HPF reads 10 plus 90 times its value, to one
    // decimal. So HPF 0.125 gives 21.25, shown as 21.2, and 0.625 gives 66.25, shown as 66.2.
    const Case cases[] = {
        { "all at 0", 0.0f, 0.0f, 0.0f, "0.0", "0.0", "10.0" },
        { "all at 1", 1.0f, 1.0f, 1.0f, "100.0", "100.0", "100.0" },
        { "exact halves go to the even digit", 0.333f, 0.5f, 0.125f, "33.3", "50.0", "21.2" },
        { "66.25 too", 0.071f, 0.999f, 0.625f, "7.1", "99.9", "66.2" },
        // The float just above 0.005 makes 10.45000003; the float just below 0.505 makes 55.44999957.
        { "the float's own value, not its decimal step", 0.0f, 0.0f, 0.005f, "0.0", "0.0", "10.5" },
        { "the float's own value, below its step", 0.0f, 0.0f, 0.505f, "0.0", "0.0", "55.4" },
    };

    for (const auto& c : cases)
    {
        show (c.level, c.drive, c.hpf);
        const auto rendered = render();

        // Each readout is compared, over its widened area, with the background carrying the
        // expected glyphs.
        for (const auto& [x, text] : { std::pair { levelX, c.levelText }, std::pair { driveX, c.driveText },
                                       std::pair { hpfX, c.hpfText } })
            EXPECT_TRUE (sameIn (rendered, withReadout (background(), x, text), readoutArea (x), 2))
                << c.name << ": readout at x " << x << " should read " << text;
    }

    // The two float cases above rest on these.
    show (0.0f, 0.0f, 0.005f);
    // The stored value is above 0.005, so 10 + 90 × the value is above 10.45 and rounds to 10.5;
    // at 0.505 the stored value is below, giving 55.4.
    EXPECT_GT (static_cast<double> (processor.hpfParameter->get()), 0.005);
    show (0.0f, 0.0f, 0.505f);
    EXPECT_LT (static_cast<double> (processor.hpfParameter->get()), 0.505);
}

TEST_F (EditorPainting, ReadoutKeepsItsPointWhenTheHostUsesADecimalComma)
{
    // A host may switch the C library to its user's locale; the readout must not follow it.
    const std::string previous = std::setlocale (LC_NUMERIC, nullptr);
    // Locales are named differently across platforms, so several names are tried; the first one
    // accepted stays set.
    bool switched = false;

    for (const auto* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German_Germany.1252" })
        if (! switched && std::setlocale (LC_NUMERIC, name) != nullptr)
            switched = true;

    if (! switched)
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    show (0.0f, 0.0f, 0.125f);
    const auto rendered = render();
    // Restored right after rendering, so the changed locale does not reach the check or later
    // tests.
    std::setlocale (LC_NUMERIC, previous.c_str());

    // 21.25 must show as 21.2 with the point glyph.
    EXPECT_TRUE (sameIn (rendered, withReadout (background(), hpfX, "21.2"), readoutArea (hpfX), 2));
}

TEST_F (EditorPainting, LevelZeroPutsItsGlyphsAt144And154And166)
{
    // Level 0 reads "0.0"; the glyphs are placed by hand here, so this check does not rest on
    // withReadout's cell table.
    show (0.0f, 0.0f, 0.0f);
    const auto rendered = render();
    const auto digits = embedded (BinaryData::digits_png, BinaryData::digits_pngSize);

    auto expected = background();
    composite (expected, digits, { 0, 0, glyphWidth, glyphHeight }, { 144, readoutY });
    // Glyph 10, the point, starts at y 170.
    composite (expected, digits, { 0, 10 * glyphHeight, glyphWidth, glyphHeight }, { 154, readoutY });
    composite (expected, digits, { 0, 0, glyphWidth, glyphHeight }, { 166, readoutY });

    EXPECT_TRUE (sameIn (rendered, expected, readoutArea (levelX), 2));
    // Guards against an expected image that would also match a bare panel.
    EXPECT_FALSE (sameIn (rendered, background(), readoutArea (levelX), 2)) << "the glyphs show on the panel";
}

TEST_F (EditorPainting, PaintBeforeTheFirstTickShowsTheFadersRestingPlaces)
{
    // No show(), so no tick yet, and the readouts must already read Level 0.0 and HPF 10.0.
    const auto rendered = render();

    EXPECT_TRUE (sameIn (rendered, withReadout (background(), levelX, "0.0"), readoutArea (levelX), 2));
    EXPECT_TRUE (sameIn (rendered, withReadout (background(), hpfX, "10.0"), readoutArea (hpfX), 2));
}

//==============================================================================
TEST_F (EditorPainting, RingsTurnOneFramePerEleventhOfTravelAndReachTheLastOnlyAtTheTop)
{
    // All three rings are drawn into the same 72-pixel window at 402, 99, one over another.
    const juce::Rectangle<int> window (402, 99, 72, 72);
    // Each ring image is a column of 72 by 72 frames, with frame f at y = 72f.
    const std::array<juce::Image, 3> rings { embedded (BinaryData::ring_level_png, BinaryData::ring_level_pngSize),
                                             embedded (BinaryData::ring_drive_png, BinaryData::ring_drive_pngSize),
                                             embedded (BinaryData::ring_hpf_png, BinaryData::ring_hpf_pngSize) };

    const auto expectedFor = [&] (const std::array<int, 3>& frames)
    {
        auto image = background();

        for (size_t i = 0; i < rings.size(); ++i)
            composite (image, rings[i], { 0, frames[i] * 72, 72, 72 }, window.getPosition());

        return image;
    };

    struct Case { size_t ring; float value; int frame; };

    // The frame is the value times 11, rounded down: 0.5 gives 5.5 and frame 5, 0.999 gives 10.989
    // and frame 10, and only 1.0 reaches frame 11.
    for (const auto& [ring, value, frame] : { Case { 0, 0.0f, 0 }, Case { 0, 0.5f, 5 }, Case { 0, 0.999f, 10 },
                                              Case { 0, 1.0f, 11 }, Case { 1, 0.5f, 5 }, Case { 2, 0.999f, 10 },
                                              Case { 2, 1.0f, 11 } })
    {
        // The other rings stay at value 0 and frame 0.
        std::array<float, 3> values {};
        std::array<int, 3> frames {};
        values[ring] = value;
        frames[ring] = frame;

        show (values[0], values[1], values[2]);
        EXPECT_TRUE (sameIn (render(), expectedFor (frames), window, 2)) << "ring " << ring << " at " << value;

        // The case only tells frames apart if the neighbouring frame looks different.
        auto neighbour = frames;
        // Frame 11 has no next frame, so its neighbour is frame 10.
        neighbour[ring] = frame == 11 ? 10 : frame + 1;
        EXPECT_FALSE (sameIn (expectedFor (frames), expectedFor (neighbour), window, 2));
    }
}

TEST_F (EditorPainting, GlowsAndLampsShineAsBrightAsTheirValues)
{
    struct Light { const char* name; const char* data; int size; juce::Point<int> at; };

    // Each light's image and the top-left point where it sits on the panel.
    const Light lights[] = {
        { "glow a", BinaryData::glow_drive_a_png, BinaryData::glow_drive_a_pngSize, { 0, 282 } },
        { "glow b", BinaryData::glow_drive_b_png, BinaryData::glow_drive_b_pngSize, { 0, 445 } },
        { "glow c", BinaryData::glow_drive_c_png, BinaryData::glow_drive_c_pngSize, { 0, 532 } },
        { "glow d", BinaryData::glow_drive_d_png, BinaryData::glow_drive_d_pngSize, { 394, 209 } },
        { "glow e", BinaryData::glow_drive_e_png, BinaryData::glow_drive_e_pngSize, { 335, 461 } },
        { "blue lamp (HPF)", BinaryData::lamp_blue_png, BinaryData::lamp_blue_pngSize, { 416, 361 } },
        { "orange lamp (Level)", BinaryData::lamp_orange_png, BinaryData::lamp_orange_pngSize, { 398, 327 } },
        { "yellow lamp (meter)", BinaryData::lamp_yellow_png, BinaryData::lamp_yellow_pngSize, { 43, 56 } },
    };

    // Each light follows its own value: Drive for the glows, then HPF, Level and the meter.
    for (const auto brightness : { 0.0f, 0.5f, 1.0f })
    {
        // All three values and the meter share one brightness, so every light's expected opacity
        // is that brightness.
        show (brightness, brightness, brightness);
        processor.meterLevel = brightness;
        const auto rendered = render();

        auto expected = background();

        for (const auto& light : lights)
            compositeWhole (expected, embedded (light.data, light.size), light.at, brightness);

        for (const auto& light : lights)
        {
            // The light's rectangle on the panel, cut to the canvas because some lights reach past
            // its edge.
            const auto area = (embedded (light.data, light.size).getBounds() + light.at).getIntersection (rendered.getBounds());
            EXPECT_TRUE (sameIn (rendered, expected, area, 3)) << light.name << " at " << brightness;

            // At 0, each light's area must match the bare background with no tolerance at all.
            if (brightness == 0.0f)
            {
                EXPECT_TRUE (sameIn (rendered, background(), area, 0)) << light.name << " is out at 0";
            }
        }
    }

    // One value at a time: only its own lights change.
    show (0.0f, 0.0f, 1.0f);
    processor.meterLevel = 0.0f;
    // The compared band runs from y 200 to 640 and takes in the readout row at 406, so the
    // readouts for 0.0, 0.0 and 100.0 are composed in.
    auto onlyBlue = withReadout (withReadout (withReadout (background(), levelX, "0.0"), driveX, "0.0"), hpfX, "100.0");
    compositeWhole (onlyBlue, embedded (BinaryData::lamp_blue_png, BinaryData::lamp_blue_pngSize), { 416, 361 }, 1.0f);
    EXPECT_TRUE (sameIn (render(), onlyBlue, { 0, 200, 480, 440 }, 2)) << "HPF at the top lights the blue lamp only";
}
