#include "ArtworkMatching.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <array>

namespace
{
struct ArtworkRow
{
    const char* name;
    const char* data;
    int size;
    int width;
    int height;
    int frames;
    bool transparentCorners; // drawn over the panel, so clear outside its shapes
};

#define ARTWORK(name) #name, BinaryData::name, BinaryData::name##Size

const std::array<ArtworkRow, 21> artwork {{
    { ARTWORK (background_png), 480, 640, 1, false },
    { ARTWORK (intro_png), 480, 8960, 14, false }, // its light band may reach the corners
    { ARTWORK (logo_png), 238, 47, 1, true },
    { ARTWORK (digits_png), 16, 187, 11, true },
    { ARTWORK (fader_level_png), 84, 375, 5, true },
    { ARTWORK (fader_drive_png), 84, 375, 5, true },
    { ARTWORK (fader_hpf_png), 84, 375, 5, true },
    { ARTWORK (ring_level_png), 72, 864, 12, true },
    { ARTWORK (ring_drive_png), 72, 864, 12, true },
    { ARTWORK (ring_hpf_png), 72, 864, 12, true },
    { ARTWORK (enable_png), 42, 84, 2, true },
    { ARTWORK (key_white_png), 51, 142, 2, true },
    { ARTWORK (key_black_png), 51, 142, 2, true },
    { ARTWORK (lamp_yellow_png), 78, 80, 1, true },
    { ARTWORK (lamp_orange_png), 68, 49, 1, true },
    { ARTWORK (lamp_blue_png), 63, 51, 1, true },
    { ARTWORK (glow_drive_a_png), 84, 155, 1, true },
    { ARTWORK (glow_drive_b_png), 185, 53, 1, true },
    { ARTWORK (glow_drive_c_png), 19, 93, 1, true },
    { ARTWORK (glow_drive_d_png), 88, 110, 1, true },
    { ARTWORK (glow_drive_e_png), 138, 82, 1, true },
}};

#undef ARTWORK

[[nodiscard]] juce::uint32 bigEndian32 (const char* bytes)
{
    return juce::ByteOrder::bigEndianInt (bytes);
}
}

// The drawing code cuts frames by fixed sizes, so every file must match its table row exactly;
// the header is read straight from the embedded bytes, independent of any decoder.
TEST (Artwork, EveryImageHasItsSizeFormatAndFrameLayout)
{
    static constexpr unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    for (const auto& row : artwork)
    {
        SCOPED_TRACE (row.name);
        ASSERT_GT (row.size, 33);
        EXPECT_EQ (std::memcmp (row.data, signature, sizeof (signature)), 0);
        EXPECT_EQ (std::memcmp (row.data + 12, "IHDR", 4), 0);
        EXPECT_EQ (bigEndian32 (row.data + 16), (juce::uint32) row.width);
        EXPECT_EQ (bigEndian32 (row.data + 20), (juce::uint32) row.height);
        EXPECT_EQ (row.data[24], 8) << "bit depth";
        EXPECT_EQ (row.data[25], 6) << "colour type RGBA";
        EXPECT_EQ (row.data[28], 0) << "interlace";
        EXPECT_EQ (row.height % row.frames, 0) << "frames of equal height";

        const auto image = ArtworkMatching::embedded (row.data, row.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), row.width);
        EXPECT_EQ (image.getHeight(), row.height);

        if (row.transparentCorners)
        {
            const auto frameHeight = row.height / row.frames;

            for (int frame = 0; frame < row.frames; ++frame)
            {
                const auto top = frame * frameHeight;
                const auto bottom = top + frameHeight - 1;

                for (const auto& [x, y] : { std::pair { 0, top }, { row.width - 1, top }, { 0, bottom }, { row.width - 1, bottom } })
                    EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << "frame " << frame << " at " << x << ", " << y;
            }
        }
    }
}

TEST (Artwork, BackgroundIsOpaqueEverywhere)
{
    const auto background = ArtworkMatching::embedded (BinaryData::background_png, BinaryData::background_pngSize);
    EXPECT_EQ (ArtworkMatching::lowestAndHighestAlpha (background).first, 255);
}

// The intro is drawn over the whole editor; the panel must show through every frame of it.
TEST (Artwork, IntroNeverHidesThePanel)
{
    const auto intro = ArtworkMatching::embedded (BinaryData::intro_png, BinaryData::intro_pngSize);
    EXPECT_LT (ArtworkMatching::lowestAndHighestAlpha (intro).second, 255);
}

// Frames of a strip must differ, or the drawing code's frame choice would not be visible (and
// the look-and-feel tests could not tell the frames apart).
TEST (Artwork, FramesOfEveryStripDiffer)
{
    for (const auto& row : artwork)
    {
        if (row.frames == 1)
            continue;

        SCOPED_TRACE (row.name);
        const auto strip = ArtworkMatching::embedded (row.data, row.size);
        const auto frameHeight = row.height / row.frames;

        for (int a = 0; a < row.frames; ++a)
        {
            const auto frameA = strip.getClippedImage ({ 0, a * frameHeight, row.width, frameHeight }).createCopy();

            for (int b = a + 1; b < row.frames; ++b)
                EXPECT_FALSE (ArtworkMatching::showsFrame (frameA, 0, 0, strip, frameHeight, b)) << "frames " << a << " and " << b;
        }
    }
}
