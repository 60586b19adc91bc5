#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Recognises which frame of an artwork strip a drawing produced, and where, by comparing
    pixels with the decoded artwork itself. */
namespace ArtworkMatching
{
    struct Found
    {
        int frame;
        int y;
    };

    /** The embedded image, decoded the way the editor gets it. */
    [[nodiscard]] juce::Image embedded (const void* data, int size);

    /** Whether `area` of `rendered`, placed at (x, y), holds frame `frame` of `strip` (frames of
        `frameHeight` rows), pixel for pixel within `tolerance` per channel. */
    [[nodiscard]] bool showsFrame (const juce::Image& rendered, int x, int y,
                                   const juce::Image& strip, int frameHeight, int frame, int tolerance = 0);

    /** The frame of `strip` found at x 0 in `rendered`, searching every y; nothing if none. */
    [[nodiscard]] std::optional<Found> locateFrame (const juce::Image& rendered, const juce::Image& strip, int frameCount);

    /** Whether every pixel of `image` outside `keep` is fully transparent. */
    [[nodiscard]] bool transparentOutside (const juce::Image& image, juce::Rectangle<int> keep);

    /** The lowest and the highest alpha of any pixel of `image`. */
    [[nodiscard]] std::pair<int, int> lowestAndHighestAlpha (const juce::Image& image);

    /** Whether two images of the same size hold the same pixels within `tolerance` per channel. */
    [[nodiscard]] bool samePixels (const juce::Image& a, const juce::Image& b, int tolerance = 0);

    /** A cleared ARGB image to render into with the software renderer. */
    [[nodiscard]] juce::Image canvas (int width, int height);
}
