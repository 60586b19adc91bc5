#include "SubSynthEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    constexpr double twoPi = 6.283185307179586;

    constexpr double envelopeAttackMs  = 20.0;
    constexpr double envelopeReleaseMs = 200.0;
    constexpr double silenceThreshold  = 1e-5;   // below this the oscillator rests at phase 0

    constexpr double lowPassResonance = 0.2;
    constexpr double limiterRatio     = 100.0;
    constexpr double silenceDb        = -160.0;

    constexpr std::array<double, 12> fundamentals { 32.7, 34.65, 36.71, 38.89, 41.2, 43.65,
                                                    46.25, 49.0, 51.91, 55.0, 58.27, 30.87 };

    double finiteOrZero (double value) noexcept
    {
        return std::isfinite (value) ? value : 0.0;
    }

    constexpr int filterIndex (int slot, int channel) noexcept
    {
        return channel * SubSynthEngine::slotsPerChannel + slot;
    }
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
}

double SubSynthEngine::flushValue (double value) noexcept
{
    uint64_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    const auto exponent = (bits >> 52) & 0x7ff;
    return (exponent == 0 || exponent == 0x7ff) ? 0.0 : value;
}

double SubSynthEngine::fundamentalForKey (int keyIndex) noexcept
{
    if (keyIndex < 0 || keyIndex >= static_cast<int> (fundamentals.size()))
        return fundamentals[0];

    return fundamentals[static_cast<size_t> (keyIndex)];
}

void SubSynthEngine::setHighPass (double sampleRate, bool mono, int slot, double cutoffHz) noexcept
{
    designHighPass (cutoffHz, highPassQ, sampleRate, slot, 0);

    if (! mono)
        designHighPass (cutoffHz, highPassQ, sampleRate, slot, 1);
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
    if (level > envelope)
        envelope = level + (envelope - level) * attackCoeff;
    else
        envelope = level + (envelope - level) * releaseCoeff;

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

double SubSynthEngine::softClip (double input, double drive) noexcept
{
    const auto k = 5.0 * drive;
    return ((k + 1.0) * input) / (k * std::abs (input) + 1.0);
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

    // A non-finite sample counts as silence in the detector too, as it does in the filters:
    // one such sample must not leave the envelope, and with it the tone, broken for good.
    const auto dL = finiteOrZero (inL) - filterSample (detectorSlot, 0, inL);
    auto lowBand = std::abs (dL);

    if (! mono)
    {
        const auto dR = finiteOrZero (inR) - filterSample (detectorSlot, 1, inR);
        lowBand = std::max (std::abs (dL), std::abs (dR));
    }

    updateEnvelopeCoefficients (sampleRate);
    followEnvelope (lowBand);

    const auto tone = nextOscillatorSample (sampleRate, f0);
    const auto shaped = softClip (resonantLowPass (envelope * tone, sampleRate), drive);

    const auto thresholdDb = 20.0 * std::log10 (envelope + 0.0001);
    const auto limited = limitToLevel (shaped, thresholdDb, sampleRate);

    const auto hL = filterSample (drySlot, 0, inL);
    const auto sub = (limited * 2.0) * level;

    if (mono)
    {
        *outL = sub + hL;
        return;
    }

    const auto hR = filterSample (drySlot, 1, inR);
    *outL = hL + sub;
    *outR = sub + hR;
}

//==============================================================================
namespace
{
    /** One filter slot's coefficients and states, held in locals for the length of a run. */
    struct RunFilter
    {
        RunFilter (SubSynthEngine& e, int slot, int channel) noexcept
            : engine (e), i (static_cast<size_t> (filterIndex (slot, channel))),
              b0 (e.b0[i]), b1 (e.b1[i]), b2 (e.b2[i]), a1 (e.a1[i]), a2 (e.a2[i]),
              x1 (e.x1[i]), x2 (e.x2[i]), y1 (e.y1[i]), y2 (e.y2[i])
        {
        }

        ~RunFilter()
        {
            engine.x1[i] = x1;
            engine.x2[i] = x2;
            engine.y1[i] = y1;
            engine.y2[i] = y2;
        }

        // The same operations in the same order as SubSynthEngine::filterSample.
        double step (double input) noexcept
        {
            const auto x = SubSynthEngine::flushValue (input);
            auto y = x * b0 + x1 * b1 + b2 * x2 - y1 * a1 - a2 * y2;
            y = SubSynthEngine::flushValue (y);

            x2 = x1;
            y2 = y1;
            x1 = x;
            y1 = y;
            return y;
        }

        SubSynthEngine& engine;
        const size_t i;
        const double b0, b1, b2, a1, a2;
        double x1, x2, y1, y2;
    };
}

void SubSynthEngine::processRun (double* left, double* right, int numSamples, const double* levels, const double* drives,
                                 double sampleRate, int keyIndex, bool mono) noexcept
{
    if (numSamples <= 0)
        return;

    // Every value below is computed by the operations processSample uses, in its order; only
    // the order in which independent values are worked out differs. The state lives in locals
    // for the run, so that the outputs written through left and right cannot alias it.
    std::array<double, runLength> envelopes, tones, thresholdsDb, limiterInputs, reductionsDb;

    const auto n = static_cast<size_t> (numSamples);
    const auto f0 = fundamentalForKey (keyIndex);

    updateEnvelopeCoefficients (sampleRate);
    updateLimiterCoefficients (sampleRate);

    // Detector, envelope and sine: the filters' and the envelope's chains run while the
    // sines of their neighbours are worked out.
    {
        RunFilter detectorL (*this, detectorSlot, 0), detectorR (*this, detectorSlot, 1);
        const auto phaseStep = (1.0 / sampleRate) * (f0 * twoPi);
        const auto period = static_cast<int32_t> (sampleRate / f0);
        auto env = envelope;
        auto counter = sampleCounter;

        for (size_t i = 0; i < n; ++i)
        {
            const auto inL = left[i];
            const auto dL = finiteOrZero (inL) - detectorL.step (inL);
            auto lowBand = std::abs (dL);

            if (! mono)
            {
                const auto inR = right[i];
                const auto dR = finiteOrZero (inR) - detectorR.step (inR);
                lowBand = std::max (std::abs (dL), std::abs (dR));
            }

            env = lowBand > env ? lowBand + (env - lowBand) * attackCoeff
                                : lowBand + (env - lowBand) * releaseCoeff;
            envelopes[i] = env;

            if (env < silenceThreshold)
            {
                counter = 0;
                tones[i] = 0.0;
            }
            else
            {
                tones[i] = std::sin (phaseStep * counter);
                counter = counter + 1 > period ? 0 : counter + 1;
            }
        }

        envelope = env;
        sampleCounter = counter;
        meterValue = static_cast<float> (envelope);

        if (meterValue > 1.0f)
            meterValue = 1.0f;
    }

    // Threshold, with the low-pass and the soft clipper: the recurrence's chain runs while
    // the logarithms of its neighbours are worked out.
    {
        const auto f = 576.0 / sampleRate;
        const auto fb = lowPassResonance / (1.0 - f) + lowPassResonance;
        auto stage1 = lowPassStage1;
        auto stage2 = lowPassStage2;

        for (size_t i = 0; i < n; ++i)
        {
            thresholdsDb[i] = 20.0 * std::log10 (envelopes[i] + 0.0001);

            const auto u = envelopes[i] * tones[i];
            stage1 = ((u - stage1) + fb * (stage1 - stage2)) * f + stage1 + denormalOffset;
            stage2 = (stage1 - stage2) * f + stage2;
            limiterInputs[i] = flushValue (softClip (stage2, drives[i]));
        }

        lowPassStage1 = stage1;
        lowPassStage2 = stage2;
    }

    // Limiter input level, with the gain computer and peak-holding detector.
    {
        const auto attack = limiterAttackCoeff;
        const auto release = limiterReleaseCoeff;
        auto peakDb = flushValue (limiterPeakDb);
        auto gainDb = flushValue (limiterGainDb);

        for (size_t i = 0; i < n; ++i)
        {
            const auto x = limiterInputs[i];
            const auto xDb = flushValue (x == 0.0 ? silenceDb : 20.0 * std::log10 (std::abs (x)));
            const auto thresholdDb = thresholdsDb[i];
            const auto gDb = 2.0 * (xDb - thresholdDb) < -0.1 ? xDb
                                                               : flushValue (thresholdDb + (xDb - thresholdDb) / limiterRatio);
            const auto reduction = xDb - gDb;

            // The stored levels are flushed already, as processSample leaves them.
            const auto peak = std::max (reduction, (1.0 - release) * reduction + release * peakDb);
            gainDb = flushValue ((1.0 - attack) * peak + attack * gainDb);
            peakDb = flushValue (peak);
            reductionsDb[i] = gainDb;
        }

        limiterPeakDb = peakDb;
        limiterGainDb = gainDb;
    }

    // Gain, dry path and output.
    RunFilter dryFilterL (*this, drySlot, 0), dryFilterR (*this, drySlot, 1);
    const auto ln10 = std::log (10.0);

    for (size_t i = 0; i < n; ++i)
    {
        const auto gain = std::exp (ln10 * (-reductionsDb[i] / 20.0));
        const auto sub = ((gain * limiterInputs[i]) * 2.0) * levels[i];
        const auto hL = dryFilterL.step (left[i]);

        if (mono)
        {
            left[i] = sub + hL;
        }
        else
        {
            const auto hR = dryFilterR.step (right[i]);
            left[i] = hL + sub;
            right[i] = sub + hR;
        }
    }
}
