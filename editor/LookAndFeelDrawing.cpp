#include "LookAndFeelDrawing.h"

#include "CustomLookAndFeel.h"

#include <cmath>

namespace LookAndFeelDrawing
{
namespace
{
    constexpr int faderFrameCount = 5;
    constexpr int toggleFrameCount = 2;
    constexpr int introFrameCount = 14;

    // The cap is drawn 80 px shorter than the slider's travel so that it never runs past the
    // bottom of the slot; its frames cycle five times over the travel, as if it rolled.
    constexpr float capTravelInset = 80.0f;
    constexpr float sheenSteps = 25.0f;

    // The intro waits for a few draws so that the editor has appeared before the light sweeps.
    constexpr int warmUpDraws = 10;
    constexpr int fadeStartStep = 28;
    constexpr int fadeFrame = 12;
    constexpr double fadePerDraw = 0.8;

    [[nodiscard]] juce::Image fetch (const void* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    // Frames 8 and 13 are skipped: the sweep holds on frame 10 for a beat before the glint.
    [[nodiscard]] int introFrameForStep (int step) noexcept
    {
        static constexpr int frames[] = { 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 10, 11, 12, 12 };
        const auto index = step / 2;
        return index >= 0 && index < (int) std::size (frames) ? frames[index] : fadeFrame;
    }
}

void drawFaderCap (juce::LookAndFeel_V3& lookAndFeel, juce::Graphics& g,
                   int x, int y, int width, int height,
                   float sliderPos, float minSliderPos, float maxSliderPos,
                   juce::Slider::SliderStyle style, juce::Slider& slider,
                   const void* imageData, int imageSize)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    const auto radius = (float) lookAndFeel.getSliderThumbRadius (slider);

    if (style != juce::Slider::LinearVertical)
    {
        lookAndFeel.LookAndFeel_V3::drawLinearSliderThumb (g, x, y, width, height, sliderPos,
                                                           minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto image = fetch (imageData, imageSize);
    const auto frameWidth = image.getWidth();
    const auto frameHeight = image.getHeight() / faderFrameCount;

    const auto sliderHeight = (float) slider.getHeight();
    const float travel = (sliderPos - radius) / (sliderHeight - 2.0f * radius);

    // A slider exactly two thumb radii tall has no travel to place the cap on; converting the
    // resulting infinity to a pixel row would be undefined.
    if (! std::isfinite (travel))
        return;
    const auto remaining = (float) (1.0 - (double) travel);
    const auto sheenStep = (int) (remaining * sheenSteps);
    const auto frame = sheenStep % faderFrameCount;
    const auto destY = (int) ((sliderHeight - capTravelInset) * travel);

    g.drawImage (image, 0, destY, frameWidth, frameHeight,
                 0, frame * frameHeight, frameWidth, frameHeight);
}

void drawToggleFrame (juce::Graphics& g, bool ticked, const void* imageData, int imageSize)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    const auto image = fetch (imageData, imageSize);
    const auto frameWidth = image.getWidth();
    const auto frameHeight = image.getHeight() / toggleFrameCount;

    g.drawImage (image, 0, 0, frameWidth, frameHeight,
                 0, ticked ? frameHeight : 0, frameWidth, frameHeight);
}

void drawIntroStep (CustomLookAndFeel& counters, juce::Graphics& g,
                    const void* imageData, int imageSize)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    const auto image = fetch (imageData, imageSize);
    const auto frameWidth = image.getWidth();
    const auto frameHeight = image.getHeight() / introFrameCount;

    if (counters.warmUpCount > warmUpDraws)
    {
        auto frame = introFrameForStep (counters.animationStep);

        if (counters.animationStep >= fadeStartStep)
        {
            counters.fadeAlpha = (float) ((double) counters.fadeAlpha * fadePerDraw);
            g.setOpacity (counters.fadeAlpha);
            frame = fadeFrame;
        }

        g.drawImage (image, 0, 0, frameWidth, frameHeight,
                     0, frame * frameHeight, frameWidth, frameHeight);
        counters.animationStep += 2;
    }

    counters.warmUpCount += 2;
}

void drawUpdateBadge (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    juce::Path path;
    g.setColour (juce::Colour (0xffff0000));
    path.addEllipse (0.0f, 0.0f, 24.0f, 24.0f);
    g.fillPath (path);

    path.clear();
    g.setColour (juce::Colour (0xffffffff));
    path.addRectangle (10.0f, 4.0f, 4.0f, 10.0f);
    path.addRectangle (10.0f, 17.0f, 4.0f, 4.0f);
    g.fillPath (path);
}
}
