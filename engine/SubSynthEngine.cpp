#include "SubSynthEngine.h"
#include "SubSynthEngineConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace subsynth;

namespace
{
    constexpr double envelopeAttackMs  = 20.0;
    constexpr double envelopeReleaseMs = 200.0;

    constexpr std::array<double, 12> fundamentals { 32.7, 34.65, 36.71, 38.89, 41.2, 43.65,
                                                    46.25, 49.0, 51.91, 55.0, 58.27, 30.87 };
}

SubSynthEngine::SubSynthEngine() noexcept
    : sampleCounter (0),
      b0 {}, b1 {}, b2 {}, a1 {}, a2 {},
      x1 {}, x2 {}, y1 {}, y2 {},
      envelope (0.0),
      envelopeRate (0.0),
      attackCoeff (0.0), releaseCoeff (0.0),
      lowPassStage1 (0.0), lowPassStage2 (0.0),
      denormalOffset (1e-24),
      limiterGainDb (0.0),
      limiterPeakDb (0.0),
      limiterAttackCoeff (0.0), limiterReleaseCoeff (0.0),
      limiterRate (0.0),
      meterValue (0.0f)
{
    designedFrequency.fill (std::numeric_limits<double>::quiet_NaN());
    designedQ.fill (std::numeric_limits<double>::quiet_NaN());
    designedRate.fill (std::numeric_limits<double>::quiet_NaN());
}

double SubSynthEngine::fundamentalForKey (int keyIndex) noexcept
{
    if (keyIndex < 0 || keyIndex >= static_cast<int> (fundamentals.size()))
        return fundamentals[0];

    return fundamentals[static_cast<size_t> (keyIndex)];
}

void SubSynthEngine::setHighPass (double sampleRate, bool mono, int slot, double cutoffHz) noexcept
{
    // Hosts keep the rate and the cutoff for long stretches, and a design costs a sine and a
    // cosine per filter.
    const auto design = [&] (int channel)
    {
        const auto i = static_cast<size_t> (filterIndex (slot, channel));

        if (designedFrequency[i] != cutoffHz || designedQ[i] != highPassQ || designedRate[i] != sampleRate)
            designHighPass (cutoffHz, highPassQ, sampleRate, slot, channel);
    };

    design (0);

    if (! mono)
        design (1);
}

void SubSynthEngine::designHighPass (double frequency, double q, double sampleRate, int slot, int channel) noexcept
{
    const auto i = static_cast<size_t> (filterIndex (slot, channel));

    const auto w = (frequency * twoPi) / sampleRate;
    const auto c = std::cos (w);
    const auto s = std::sin (w);

    const auto alpha = s / (2.0 * q);
    const auto k = 1.0 / (1.0 + alpha);

    a1[i] = (-2.0 * c) * k;
    a2[i] = (1.0 - alpha) * k;
    b0[i] = ((1.0 + c) * k) * 0.5;
    b2[i] = b0[i];
    b1[i] = -2.0 * b0[i];

    designedFrequency[i] = frequency;
    designedQ[i] = q;
    designedRate[i] = sampleRate;
}

double SubSynthEngine::filterSample (int slot, int channel, double input) noexcept
{
    const auto i = static_cast<size_t> (filterIndex (slot, channel));

    const auto x = flushValue (input);
    auto y = x * b0[i] + x1[i] * b1[i] + b2[i] * x2[i] - y1[i] * a1[i] - a2[i] * y2[i];
    y = flushValue (y);

    x2[i] = x1[i];
    y2[i] = y1[i];
    x1[i] = x;
    y1[i] = y;
    return y;
}

void SubSynthEngine::updateEnvelopeCoefficients (double sampleRate) noexcept
{
    if (sampleRate == envelopeRate)
        return;

    // A step is followed to 99 % within the attack or release time.
    const auto lnOnePercent = std::log (0.01);
    attackCoeff  = std::exp (lnOnePercent / (sampleRate * envelopeAttackMs * 0.001));
    releaseCoeff = std::exp (lnOnePercent / (sampleRate * envelopeReleaseMs * 0.001));
    envelopeRate = sampleRate;
}

void SubSynthEngine::followEnvelope (double level) noexcept
{
    // Stored flushed: in silence the envelope leaves the normal numbers after about 31 s and
    // would then stay subnormal for good, where each sample's arithmetic on it costs many times
    // the ordinary amount. The output cannot tell such a value from zero: the oscillator rests
    // below 1e-5, the threshold adds 1e-4 to it and the meter's float rounds it to zero; only
    // the next step after a low band itself at the bottom of the normal numbers could differ.
    if (level > envelope)
        envelope = flushValue (level + (envelope - level) * attackCoeff);
    else
        envelope = flushValue (level + (envelope - level) * releaseCoeff);

    meterValue = static_cast<float> (envelope);

    if (meterValue > 1.0f)
        meterValue = 1.0f;
}

double SubSynthEngine::nextOscillatorSample (double sampleRate, double f0) noexcept
{
    // After silence the sine restarts at phase 0, so a new tone never clicks in mid-cycle.
    if (envelope < silenceThreshold)
    {
        sampleCounter = 0;
        return 0.0;
    }

    const auto n = sampleCounter;
    const auto t = std::sin (((1.0 / sampleRate) * (f0 * twoPi)) * n);

    sampleCounter = n + 1;

    if (n + 1 > static_cast<int32_t> (sampleRate / f0))
        sampleCounter = 0;

    return t;
}

double SubSynthEngine::resonantLowPass (double input, double sampleRate) noexcept
{
    const auto f = 576.0 / sampleRate;
    const auto fb = lowPassResonance / (1.0 - f) + lowPassResonance;

    lowPassStage1 = ((input - lowPassStage1) + fb * (lowPassStage1 - lowPassStage2)) * f + lowPassStage1 + denormalOffset;
    lowPassStage2 = (lowPassStage1 - lowPassStage2) * f + lowPassStage2;
    return lowPassStage2;
}

void SubSynthEngine::updateLimiterCoefficients (double sampleRate) noexcept
{
    if (sampleRate == limiterRate)
        return;

    limiterAttackCoeff  = std::exp (-1000.0 / (sampleRate * 0.1));   // 0.1 ms
    limiterReleaseCoeff = std::exp (-1000.0 / (sampleRate * 500.0)); // 500 ms
    limiterRate = sampleRate;
}

double SubSynthEngine::limitToLevel (double input, double thresholdDb, double sampleRate) noexcept
{
    updateLimiterCoefficients (sampleRate);

    const auto x = flushValue (input);

    auto xDb = x == 0.0 ? silenceDb : 20.0 * std::log10 (std::abs (x));
    xDb = flushValue (xDb);

    // Hard knee: from 0.05 dB below the threshold up, the ratio-100 line applies.
    const auto gDb = 2.0 * (xDb - thresholdDb) < -0.1 ? xDb
                                                       : flushValue (thresholdDb + (xDb - thresholdDb) / limiterRatio);
    const auto reduction = xDb - gDb;

    limiterPeakDb = flushValue (limiterPeakDb);
    limiterGainDb = flushValue (limiterGainDb);

    const auto peak = std::max (reduction, (1.0 - limiterReleaseCoeff) * reduction + limiterReleaseCoeff * limiterPeakDb);
    const auto smoothed = flushValue ((1.0 - limiterAttackCoeff) * peak + limiterAttackCoeff * limiterGainDb);

    const auto gain = std::exp (std::log (10.0) * (-smoothed / 20.0));

    limiterPeakDb = flushValue (peak);
    limiterGainDb = smoothed;
    return gain * x;
}

void SubSynthEngine::processSample (double inL, double inR, double* outL, double* outR,
                                    double sampleRate, double level, double drive, int keyIndex, bool mono) noexcept
{
    const auto f0 = fundamentalForKey (keyIndex);

    // A sample that is no audio enters as silence, the detector and both filters alike: one such
    // sample must not leave the filters, the envelope and with them the output broken for good.
    const auto xL = audioOrZero (inL);
    const auto xR = audioOrZero (inR);

    const auto dL = xL - filterSample (detectorSlot, 0, xL);
    auto lowBand = std::abs (dL);

    if (! mono)
    {
        const auto dR = xR - filterSample (detectorSlot, 1, xR);
        lowBand = std::max (std::abs (dL), std::abs (dR));
    }

    updateEnvelopeCoefficients (sampleRate);
    followEnvelope (lowBand);

    const auto tone = nextOscillatorSample (sampleRate, f0);
    const auto shaped = softClip (resonantLowPass (envelope * tone, sampleRate), drive);

    const auto thresholdDb = 20.0 * std::log10 (envelope + 0.0001);
    const auto limited = limitToLevel (shaped, thresholdDb, sampleRate);

    const auto hL = filterSample (drySlot, 0, xL);
    const auto sub = (limited * 2.0) * level;

    if (mono)
    {
        *outL = sub + hL;
        return;
    }

    const auto hR = filterSample (drySlot, 1, xR);
    *outL = hL + sub;
    *outR = sub + hR;
}
