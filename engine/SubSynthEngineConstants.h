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

    inline double finiteOrZero (double value) noexcept
    {
        return std::isfinite (value) ? value : 0.0;
    }

    constexpr int filterIndex (int slot, int channel) noexcept
    {
        return channel * SubSynthEngine::slotsPerChannel + slot;
    }
}
