/*
 * Tests that the custom look-and-feel classes draw the right part of their embedded artwork: fader
 * caps by slider value, toggle halves by state, the intro overlay's sweep and fade, nothing for
 * undecodable data, and the update badge. Each test paints into a cleared software canvas and
 * judges the result with ArtworkMatching against the decoded strip. The intro tests depend on call
 * order: a CustomLookAndFeel_HighLight object keeps counters that change with each draw, so the
 * expected picture of a draw depends on how many draws came before it on the same object.
 */
#include "ArtworkMatching.h"
#include "CustomLookAndFeel.h"
#include "LookAndFeelDrawing.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using ArtworkMatching::canvas;
using ArtworkMatching::embedded;

namespace
{
// Equal to the width of the fader strips, so locateFrame at x 0 can fit a whole frame into the
// painted image.
constexpr int faderWidth = 84;
constexpr int faderHeight = 280;

// Damaged image data that no image format recognises, so decoding yields the empty image.
// (Damaged PNG data that still starts like a PNG reaches libpng's error path, which this JUCE
// version does not survive; the embedded images are checked to decode instead.)
const char corruptPng[] = "damaged image: the header and the pixel data are gone";

/** A fader set up as the editor sets it up, painted into an image by the software renderer. */
struct Fader
{
    // The style is a parameter so that a test can paint a non-vertical slider through the same
    // set-up.
    explicit Fader (juce::LookAndFeel& lookAndFeel, juce::Slider::SliderStyle style = juce::Slider::LinearVertical)
    {
        slider.setSliderStyle (style);
        slider.setRange (0.0, 1.0, 0.001);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setBounds (0, 0, faderWidth, faderHeight);
        // The slider keeps a pointer to the given look-and-feel; the destructor clears it again.
        slider.setLookAndFeel (&lookAndFeel);
    }

    ~Fader() { slider.setLookAndFeel (nullptr); }

    juce::Image paint (double value)
    {
        // dontSendNotification changes the value without calling listeners; only the painted thumb
        // position matters here.
        slider.setValue (value, juce::dontSendNotification);
        auto image = canvas (faderWidth, faderHeight);
        juce::Graphics g (image);
        slider.paintEntireComponent (g, false);
        return image;
    }

    juce::Slider slider;
};

// One expected cap position: the frame found and the row of its top edge for a given slider value.
struct FaderRow
{
    const char* name;
    double value;
    int frame;
    int y;
};

// Thumb radius 9 gives a travel of 262 px; the cap's top moves over 200 px and its sheen runs
// through the five frames 0, 4, 3, 2, 1 five times from top to bottom.
constexpr FaderRow faderRows[] = {
    { "top of travel", 1.0, 0, 0 },
    { "just below the top", 0.999, 4, 0 },
    { "middle", 0.5, 2, 100 },
    { "bottom of travel", 0.0, 0, 200 },
};

template <typename LookAndFeelType>
void expectFaderFrames (const void* data, int size)
{
    LookAndFeelType lookAndFeel;
    Fader fader (lookAndFeel);
    const auto strip = embedded (data, size);

    for (const auto& row : faderRows)
    {
        SCOPED_TRACE (row.name);
        const auto image = fader.paint (row.value);
        // The fader strips hold 5 frames of 75 rows (375 / 5).
        const auto found = ArtworkMatching::locateFrame (image, strip, 5);
        ASSERT_TRUE (found.has_value());
        EXPECT_EQ (found->frame, row.frame);
        EXPECT_EQ (found->y, row.y);

        // The slider's background colour is transparent: nothing but the cap is drawn.
        EXPECT_TRUE (ArtworkMatching::transparentOutside (image, { 0, row.y, faderWidth, 75 }));
    }
}
}

TEST (FaderLookAndFeel, LevelCapFollowsTheThumbAndRolls)
{
    expectFaderFrames<CustomLookAndFeel_SliderL> (BinaryData::fader_level_png, BinaryData::fader_level_pngSize);
}

TEST (FaderLookAndFeel, DriveCapFollowsTheThumbAndRolls)
{
    expectFaderFrames<CustomLookAndFeel_SliderD> (BinaryData::fader_drive_png, BinaryData::fader_drive_pngSize);
}

TEST (FaderLookAndFeel, HpfCapFollowsTheThumbAndRolls)
{
    expectFaderFrames<CustomLookAndFeel_SliderH> (BinaryData::fader_hpf_png, BinaryData::fader_hpf_pngSize);
}

TEST (FaderLookAndFeel, SliderWithoutTravelDrawsNoCap)
{
    // 18 px is twice the thumb radius: the thumb has nowhere to move and the cap's position is
    // 0 / 0. Depending on the processor, converting that to a pixel row gives 0 or INT_MIN.
    CustomLookAndFeel_SliderL lookAndFeel;
    juce::Slider slider;
    slider.setBounds (0, 0, faderWidth, 18);

    auto image = canvas (faderWidth, 18);
    juce::Graphics g (image);
    // Arguments: x 0, y 9, width 84, height 0, and slider position, minimum and maximum all 9, so
    // there is no travel.
    lookAndFeel.drawLinearSliderThumb (g, 0, 9, faderWidth, 0, 9.0f, 9.0f, 9.0f, juce::Slider::LinearVertical, slider);

    // An empty keep rectangle means every pixel of the image must stay transparent.
    EXPECT_TRUE (ArtworkMatching::transparentOutside (image, {}));
}

TEST (FaderLookAndFeel, OpaqueBackgroundColourFillsUnderTheCap)
{
    CustomLookAndFeel_SliderL lookAndFeel;
    Fader fader (lookAndFeel);
    // An opaque colour, so the fill under the cap can be recognised by exact pixel value.
    fader.slider.setColour (juce::Slider::backgroundColourId, juce::Colours::blue);

    const auto image = fader.paint (1.0);

    // Row 278 lies below the cap, which sits at rows 0 to 74 for value 1.0, so only the background
    // fill reaches it.
    EXPECT_EQ (image.getPixelAt (2, faderHeight - 2), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::blue); // the cap image is clear at its corner
}

TEST (FaderLookAndFeel, OtherSliderStylesGetTheFrameworksThumb)
{
    CustomLookAndFeel_SliderL lookAndFeel;
    juce::LookAndFeel_V3 framework;
    Fader fader (lookAndFeel, juce::Slider::LinearHorizontal);

    const auto drawThumb = [&] (juce::LookAndFeel_V3& drawer)
    {
        auto image = canvas (faderWidth, faderHeight);
        juce::Graphics g (image);
        // Same arguments for both drawers, so any difference between the images comes from the
        // drawing code alone.
        drawer.drawLinearSliderThumb (g, 9, 0, 66, faderHeight, 30.0f, 9.0f, 75.0f,
                                      juce::Slider::LinearHorizontal, fader.slider);
        return image;
    };

    const auto ours = drawThumb (lookAndFeel);
    // A horizontal slider must look exactly as the framework's LookAndFeel_V3 draws it.
    EXPECT_TRUE (ArtworkMatching::samePixels (ours, drawThumb (framework)));
    // Something must have been drawn, so the equality above cannot pass merely because both images
    // are empty.
    EXPECT_FALSE (ArtworkMatching::transparentOutside (ours, {}));
    // The optional converts to bool: no fader frame may appear anywhere at x 0.
    EXPECT_FALSE (ArtworkMatching::locateFrame (ours, embedded (BinaryData::fader_level_png, BinaryData::fader_level_pngSize), 5));
}

//==============================================================================
namespace
{
struct ToggleRow
{
    const char* name;
    // Owned per row; the look-and-feel objects are destroyed with the array.
    std::unique_ptr<CustomLookAndFeel> lookAndFeel;
    const char* data;
    int size;
};
}

TEST (ToggleLookAndFeel, DrawsTheStateHalfAtTheCornerWhateverTheTickBox)
{
    ToggleRow rows[] = {
        { "enable", std::make_unique<CustomLookAndFeel_EnableBtn>(), BinaryData::enable_png, BinaryData::enable_pngSize },
        { "white key", std::make_unique<CustomLookAndFeel_KeyWhiteBtn>(), BinaryData::key_white_png, BinaryData::key_white_pngSize },
        { "black key", std::make_unique<CustomLookAndFeel_KeyBlackBtn>(), BinaryData::key_black_png, BinaryData::key_black_pngSize },
    };

    juce::ToggleButton toggle;

    for (auto& row : rows)
    {
        const auto strip = embedded (row.data, row.size);
        // Two frames per strip: frame 0 is drawn when off, frame 1 when on.
        const auto frameHeight = strip.getHeight() / 2;

        for (const auto ticked : { false, true })
        {
            SCOPED_TRACE (juce::String (row.name) + (ticked ? " on" : " off"));
            auto image = canvas (60, 80);
            juce::Graphics g (image);
            // The tick box is placed at (17, 23) and 11 px square, yet the artwork is expected at
            // the image corner, as the test name says.
            row.lookAndFeel->drawTickBox (g, toggle, 17.0f, 23.0f, 11.0f, 11.0f, ticked, false, true, true);

            EXPECT_TRUE (ArtworkMatching::showsFrame (image, 0, 0, strip, frameHeight, ticked ? 1 : 0));
            // Nothing may be drawn outside the one frame-sized area at the corner.
            EXPECT_TRUE (ArtworkMatching::transparentOutside (image, { 0, 0, strip.getWidth(), frameHeight }));
        }
    }
}

TEST (ToggleLookAndFeel, PaintedToggleShowsItsImage)
{
    CustomLookAndFeel_EnableBtn lookAndFeel;
    juce::ToggleButton toggle;
    toggle.setLookAndFeel (&lookAndFeel);
    toggle.setBounds (0, 0, 42, 42);
    toggle.setToggleState (true, juce::dontSendNotification);

    auto image = canvas (42, 42);
    {
        juce::Graphics g (image);
        toggle.paintEntireComponent (g, false);
    }
    toggle.setLookAndFeel (nullptr);

    // enable_png is 42 wide and 84 tall, so each frame is 42 rows; frame 1 is the ticked state set
    // above.
    EXPECT_TRUE (ArtworkMatching::showsFrame (image, 0, 0, embedded (BinaryData::enable_png, BinaryData::enable_pngSize), 42, 1));
}

//==============================================================================
namespace
{
// 480 by 640 matches the intro strip: 8960 rows / 14 frames = 640 rows per frame.
constexpr int panelWidth = 480;
constexpr int panelHeight = 640;

/** Draws one paint of the intro overlay into a fresh image. */
juce::Image drawIntro (CustomLookAndFeel_HighLight& lookAndFeel, juce::ImageButton& button)
{
    auto image = canvas (panelWidth, panelHeight);
    juce::Graphics g (image);
    juce::Image unused;
    // An empty image and an arbitrary position, colour and opacity are passed in; the tests judge
    // only the result against the intro strip. Each call advances the object's counters.
    lookAndFeel.drawImageButton (g, &unused, 0, 0, 10, 10, juce::Colours::red, 0.3f, button);
    return image;
}

/** Frame `frame` of the intro strip drawn over nothing at the given opacity. */
juce::Image introFrameAt (int frame, float opacity)
{
    const auto strip = embedded (BinaryData::intro_png, BinaryData::intro_pngSize);
    auto image = canvas (panelWidth, panelHeight);
    juce::Graphics g (image);
    // The opacity is set before drawing, so the frame is blended at it over the transparent
    // canvas.
    g.setOpacity (opacity);
    // Frame 12 starts at row 12 × 640 = 7680 of the strip.
    g.drawImageAt (strip.getClippedImage ({ 0, frame * panelHeight, panelWidth, panelHeight }), 0, 0);
    return image;
}
}

TEST (IntroLookAndFeel, WarmsUpSweepsSkippingFramesEightAndThirteenThenFades)
{
    CustomLookAndFeel_HighLight lookAndFeel;
    juce::ImageButton button;
    const auto strip = embedded (BinaryData::intro_png, BinaryData::intro_pngSize);

    // The first six draws show nothing at all.
    for (int call = 1; call <= 6; ++call)
        EXPECT_TRUE (ArtworkMatching::transparentOutside (drawIntro (lookAndFeel, button), {})) << "call " << call;

    // Fourteen draws after the warm-up: frames 8 and 13 never appear, while 10 and 12 each appear
    // twice.
    static constexpr int sweep[] = { 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 10, 11, 12, 12 };

    for (auto expected : sweep)
        EXPECT_TRUE (ArtworkMatching::showsFrame (drawIntro (lookAndFeel, button), 0, 0, strip, panelHeight, expected))
            << "frame " << expected;

    // After 6 warm-up and 14 sweep draws the step counter reads 28.
    EXPECT_EQ (lookAndFeel.animationStep, 28);

    for (int fade = 1; fade <= 12; ++fade)
    {
        // Each fading draw scales by a further 0.8: draw 2 gives 0.64, draw 12 about 0.069.
        const auto opacity = (float) std::pow (0.8, fade);
        // A tolerance of 1 per channel absorbs rounding when the frame is blended at a fractional
        // opacity.
        EXPECT_TRUE (ArtworkMatching::samePixels (drawIntro (lookAndFeel, button), introFrameAt (12, opacity), 1))
            << "fading draw " << fade;
        EXPECT_NEAR (lookAndFeel.fadeAlpha, opacity, 1.0e-6f);
    }

    // After all 32 draws (6 + 14 + 12) the counters read 52 and 64.
    EXPECT_EQ (lookAndFeel.animationStep, 52);
    EXPECT_EQ (lookAndFeel.warmUpCount, 64);
}

TEST (IntroLookAndFeel, FirstFadingDrawHasOpacityPointEight)
{
    CustomLookAndFeel_HighLight lookAndFeel;
    juce::ImageButton button;

    // Twenty draws take the object through warm-up and sweep, so the next draw is the first fading
    // one.
    for (int call = 0; call < 20; ++call)
        (void) drawIntro (lookAndFeel, button);

    EXPECT_EQ (lookAndFeel.animationStep, 28);
    // Here the match must be exact, with tolerance 0.
    EXPECT_TRUE (ArtworkMatching::samePixels (drawIntro (lookAndFeel, button), introFrameAt (12, 0.8f)));
}

TEST (IntroLookAndFeel, NewObjectsStartAtTheBeginning)
{
    const CustomLookAndFeel_HighLight lookAndFeel;
    EXPECT_EQ (lookAndFeel.warmUpCount, 0);
    EXPECT_EQ (lookAndFeel.animationStep, 0);
    EXPECT_EQ (lookAndFeel.fadeAlpha, 1.0f);
}

//==============================================================================
TEST (LookAndFeelDrawing, UndecodableImagesDrawNothingAndTheIntroStillEnds)
{
    // Used only for its counters; drawIntroStep is passed the data to decode separately.
    CustomLookAndFeel_HighLight counters;
    auto image = canvas (panelWidth, panelHeight);
    juce::Graphics g (image);

    // 32 calls, as many as the full intro takes in the sweep test; the step counter must still
    // reach 52 without any image decoding.
    for (int call = 0; call < 32; ++call)
        LookAndFeelDrawing::drawIntroStep (counters, g, corruptPng, (int) sizeof (corruptPng));

    EXPECT_EQ (counters.animationStep, 52);

    juce::Slider slider;
    slider.setBounds (0, 0, faderWidth, faderHeight);
    // The same geometry as a 280-tall fader with thumb radius 9: y 9, travel 262, position 100,
    // limits 9 and 271.
    LookAndFeelDrawing::drawFaderCap (counters, g, 0, 9, faderWidth, 262, 100.0f, 9.0f, 271.0f,
                                      juce::Slider::LinearVertical, slider, corruptPng, (int) sizeof (corruptPng));
    LookAndFeelDrawing::drawToggleFrame (g, true, corruptPng, (int) sizeof (corruptPng));

    // None of the three calls may leave a visible pixel anywhere on the canvas.
    EXPECT_TRUE (ArtworkMatching::transparentOutside (image, {}));
}

//==============================================================================
TEST (UpdateBadgeLookAndFeel, RedDiscWithWhiteExclamationMark)
{
    CustomLookAndFeel_NoticationBtn lookAndFeel;
    juce::ImageButton button;
    auto image = canvas (24, 24);
    {
        juce::Graphics g (image);
        juce::Image unused;
        // Position, size, colour and opacity are arbitrary; the checks below look at fixed pixels
        // of the 24 by 24 image.
        lookAndFeel.drawImageButton (g, &unused, 3, 3, 5, 5, juce::Colours::green, 0.1f, button);
    }

    // Fully opaque colours, so anti-aliasing at shape edges would make these exact comparisons
    // fail; the sampled pixels lie inside the shapes.
    const juce::Colour red (0xffff0000);
    const juce::Colour white (0xffffffff);

    EXPECT_EQ (image.getPixelAt (12, 8), white) << "on the bar";
    EXPECT_EQ (image.getPixelAt (12, 19), white) << "on the dot";
    EXPECT_EQ (image.getPixelAt (12, 15), red) << "between bar and dot";
    EXPECT_EQ (image.getPixelAt (4, 12), red) << "on the disc";
    // Alpha 0 at (1, 1) shows the disc leaves the image's corner clear.
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << "outside the disc";
}
