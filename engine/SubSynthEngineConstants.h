#pragma once

#include "SubSynthEngine.h"

#include <cmath>

/** The constants and small rules that the engine's per-sample form and its block form share.
    Included by the engine's sources only. */
namespace subsynth
{
    inline constexpr double twoPi = 6.283185307179586;

    inline constexpr double silenceThreshold = 1e-5;   // below this the oscillator rests at phase 0
    inline constexpr double lowPassResonance = 0.2;
    inline constexpr double limiterRatio     = 100.0;
    inline constexpr double silenceDb        = -160.0;

    // The largest magnitude taken as audio: 2^20, 120 dB above full scale. A sample at or beyond
    // it, like one that is not a number or infinite, is what a broken chain or an uninitialised
    // buffer holds, and enters the engine as silence. Below it no filter, envelope or limiter
    // value comes near the top of the number range, where the filters' sums overflow and their
    // states never settle again, and the envelope's release (200 dB a second) falls from there
    // to the level of ordinary audio within a second.
    inline constexpr int largestAudioExponent = 20;
    inline constexpr double largestAudio = static_cast<double> (1 << largestAudioExponent);

    /** The sample itself when it is audio, otherwise zero. */
    inline double audioOrZero (double value) noexcept
    {
        return std::abs (value) < largestAudio ? value : 0.0;
    }

    constexpr int filterIndex (int slot, int channel) noexcept
    {
        return channel * SubSynthEngine::slotsPerChannel + slot;
    }
}
