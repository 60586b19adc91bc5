/*
 * Compares rendered test images with decoded artwork strips, pixel by pixel. A strip stacks
 * equal-height frames vertically: showsFrame compares one frame with a region of the same size in
 * a rendered image, and locateFrame scans rows at x 0, calling showsFrame for each frame. The
 * other helpers check alpha, compare whole images and make blank canvases. Each comparison reads
 * through read-only BitmapData and stops at the first pixel that differs by more than the
 * per-channel tolerance.
 */
#include "ArtworkMatching.h"

namespace ArtworkMatching
{
namespace
{
    // Two pixels match when each of the four channels differs by at most `tolerance`; red 200
    // against 201 fails at 0 and passes at 1.
    bool close (juce::PixelARGB a, juce::PixelARGB b, int tolerance)
    {
        return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance
            && std::abs (a.getRed() - b.getRed()) <= tolerance
            && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }
}

juce::Image embedded (const void* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

bool showsFrame (const juce::Image& rendered, int x, int y, const juce::Image& strip, int frameHeight, int frame, int tolerance)
{
    // A frame that would reach past the rendered image fails here before any pixel is read; an
    // 84-wide strip placed at x 1 in an 84-wide image fails.
    if (x < 0 || y < 0 || x + strip.getWidth() > rendered.getWidth() || y + frameHeight > rendered.getHeight())
        return false;

    const juce::Image::BitmapData out (rendered, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData art (strip, juce::Image::BitmapData::readOnly);

    for (int row = 0; row < frameHeight; ++row)
        for (int column = 0; column < strip.getWidth(); ++column)
            if (! close (out.getPixelColour (x + column, y + row).getPixelARGB(),
                         art.getPixelColour (column, frame * frameHeight + row).getPixelARGB(), tolerance))
                return false;

    return true;
}

std::optional<Found> locateFrame (const juce::Image& rendered, const juce::Image& strip, int frameCount)
{
    // Integer division; a 375-row strip of 5 frames gives 75 rows per frame.
    const auto frameHeight = strip.getHeight() / frameCount;

    // y is the outer loop, so the topmost matching row wins, and at that row the lowest frame
    // number. The match uses the default tolerance 0, so it must be exact.
    for (int y = 0; y + frameHeight <= rendered.getHeight(); ++y)
        for (int frame = 0; frame < frameCount; ++frame)
            if (showsFrame (rendered, 0, y, strip, frameHeight, frame))
                return Found { frame, y };

    return std::nullopt;
}

bool transparentOutside (const juce::Image& image, juce::Rectangle<int> keep)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! keep.contains (x, y) && data.getPixelColour (x, y).getAlpha() != 0)
                return false;

    return true;
}

std::pair<int, int> lowestAndHighestAlpha (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // Starting from {255, 0} lets the first pixel set both ends; an image without pixels returns
    // {255, 0}.
    std::pair<int, int> range { 255, 0 };

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const int alpha = data.getPixelColour (x, y).getAlpha();
            range = { std::min (range.first, alpha), std::max (range.second, alpha) };
        }
    }

    return range;
}

bool samePixels (const juce::Image& a, const juce::Image& b, int tolerance)
{
    // The bounds are compared first, so images of different sizes fail before any pixel is read.
    if (a.getBounds() != b.getBounds())
        return false;

    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! close (first.getPixelColour (x, y).getPixelARGB(), second.getPixelColour (x, y).getPixelARGB(), tolerance))
                return false;

    return true;
}

juce::Image canvas (int width, int height)
{
    // The image is cleared, so every pixel starts with alpha 0, which transparentOutside checks
    // against. It is a software image, so BitmapData reads it in memory.
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}
}
