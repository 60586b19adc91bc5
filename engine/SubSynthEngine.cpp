#include "SubSynthEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define VELLOMARIC_FILTER_PAIRS 1
#else
 #define VELLOMARIC_FILTER_PAIRS 0
#endif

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

        /** Hands the states back to the engine at the end of the run. */
        void store() const noexcept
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

   #if VELLOMARIC_FILTER_PAIRS
    /** A left and a right sample in one register, left in the low lane. Each lane's
        arithmetic is the same IEEE operation as its scalar form, so a pair of filters steps
        both channels at the cost of one. */
    using Pair = __m128d;

    Pair makePair (double left, double right) noexcept   { return _mm_set_pd (right, left); }
    double leftOf (Pair p) noexcept                      { return _mm_cvtsd_f64 (p); }
    double rightOf (Pair p) noexcept                     { return _mm_cvtsd_f64 (_mm_unpackhi_pd (p, p)); }

    Pair magnitudeOf (Pair p) noexcept
    {
        return _mm_andnot_pd (_mm_set1_pd (-0.0), p);
    }

    /** finiteOrZero for each lane: an ordered comparison is false for not-a-number. */
    Pair finiteOrZero (Pair p) noexcept
    {
        return _mm_and_pd (p, _mm_cmple_pd (magnitudeOf (p), _mm_set1_pd (std::numeric_limits<double>::max())));
    }

    /** SubSynthEngine::flushValue for each lane: a value is kept exactly when its magnitude
        is a normal, finite number, that is when its exponent field is neither 0 nor 0x7ff. */
    Pair flushValue (Pair p) noexcept
    {
        const auto magnitude = magnitudeOf (p);
        const auto normal = _mm_and_pd (_mm_cmpge_pd (magnitude, _mm_set1_pd (std::numeric_limits<double>::min())),
                                        _mm_cmple_pd (magnitude, _mm_set1_pd (std::numeric_limits<double>::max())));
        return _mm_and_pd (p, normal);
    }

    /** One slot's left and right filters, stepped together. */
    struct RunFilterPair
    {
        RunFilterPair (SubSynthEngine& e, int slot) noexcept
            : engine (e),
              l (static_cast<size_t> (filterIndex (slot, 0))), r (static_cast<size_t> (filterIndex (slot, 1))),
              b0 (load (e.b0)), b1 (load (e.b1)), b2 (load (e.b2)), a1 (load (e.a1)), a2 (load (e.a2)),
              x1 (load (e.x1)), x2 (load (e.x2)), y1 (load (e.y1)), y2 (load (e.y2))
        {
        }

        void store() const noexcept
        {
            store (engine.x1, x1);
            store (engine.x2, x2);
            store (engine.y1, y1);
            store (engine.y2, y2);
        }

        // RunFilter::step in each lane.
        Pair step (Pair input) noexcept
        {
            const auto x = flushValue (input);
            auto y = _mm_sub_pd (_mm_sub_pd (_mm_add_pd (_mm_add_pd (_mm_mul_pd (x, b0), _mm_mul_pd (x1, b1)),
                                                         _mm_mul_pd (b2, x2)),
                                             _mm_mul_pd (y1, a1)),
                                 _mm_mul_pd (a2, y2));
            y = flushValue (y);

            x2 = x1;
            y2 = y1;
            x1 = x;
            y1 = y;
            return y;
        }

        Pair load (const std::array<double, SubSynthEngine::numFilterSlots>& values) const noexcept
        {
            return makePair (values[l], values[r]);
        }

        void store (std::array<double, SubSynthEngine::numFilterSlots>& values, Pair p) const noexcept
        {
            values[l] = leftOf (p);
            values[r] = rightOf (p);
        }

        SubSynthEngine& engine;
        const size_t l, r;
        const Pair b0, b1, b2, a1, a2;
        Pair x1, x2, y1, y2;
    };
   #else
    /** Without a two-lane register type the pair is two scalars, stepped one after the other. */
    struct Pair { double left, right; };

    Pair makePair (double left, double right) noexcept   { return { left, right }; }
    double leftOf (Pair p) noexcept                      { return p.left; }
    double rightOf (Pair p) noexcept                     { return p.right; }
    Pair magnitudeOf (Pair p) noexcept                   { return { std::abs (p.left), std::abs (p.right) }; }
    Pair finiteOrZero (Pair p) noexcept                  { return { finiteOrZero (p.left), finiteOrZero (p.right) }; }

    struct RunFilterPair
    {
        RunFilterPair (SubSynthEngine& e, int slot) noexcept  : left (e, slot, 0), right (e, slot, 1) {}

        void store() const noexcept
        {
            left.store();
            right.store();
        }

        Pair step (Pair input) noexcept
        {
            return { left.step (input.left), right.step (input.right) };
        }

        RunFilter left, right;
    };
   #endif

    Pair difference (Pair a, Pair b) noexcept
    {
       #if VELLOMARIC_FILTER_PAIRS
        return _mm_sub_pd (a, b);
       #else
        return { a.left - b.left, a.right - b.right };
       #endif
    }
}

void SubSynthEngine::processRun (double* left, double* right, int numSamples, const double* levels, const double* drives,
                                 double sampleRate, int keyIndex, bool mono) noexcept
{
    if (numSamples <= 0)
        return;

    // Every value below is computed by the operations processSample uses, in its order; only
    // the order in which independent values are worked out differs. Each stage makes one pass
    // over the run, so the processor overlaps the library calls of neighbouring samples, and
    // the state lives in locals for the run, where the outputs written through left and right
    // cannot alias it.
    std::array<double, runLength> envelopes, tones, thresholdsDb, limiterInputs, levelsDb, reductionsDb, dryL, dryR;
    std::array<int32_t, runLength> phases;   // the oscillator's n, or -1 where it rests

    const auto n = static_cast<size_t> (numSamples);
    const auto f0 = fundamentalForKey (keyIndex);

    updateEnvelopeCoefficients (sampleRate);
    updateLimiterCoefficients (sampleRate);

    // Filters, envelope and oscillator counter.
    {
        const auto period = static_cast<int32_t> (sampleRate / f0);
        auto env = envelope;
        auto counter = sampleCounter;

        const auto follow = [&] (size_t i, double lowBand)
        {
            env = lowBand > env ? lowBand + (env - lowBand) * attackCoeff
                                : lowBand + (env - lowBand) * releaseCoeff;
            envelopes[i] = env;
            phases[i] = env < silenceThreshold ? -1 : counter;
            counter = env < silenceThreshold ? 0 : (counter + 1 > period ? 0 : counter + 1);
        };

        if (mono)
        {
            RunFilter detector (*this, detectorSlot, 0), dry (*this, drySlot, 0);

            for (size_t i = 0; i < n; ++i)
            {
                const auto in = left[i];
                follow (i, std::abs (finiteOrZero (in) - detector.step (in)));
                dryL[i] = dry.step (in);
            }

            detector.store();
            dry.store();
        }
        else
        {
            RunFilterPair detectors (*this, detectorSlot), dry (*this, drySlot);

            for (size_t i = 0; i < n; ++i)
            {
                const auto in = makePair (left[i], right[i]);
                const auto d = magnitudeOf (difference (finiteOrZero (in), detectors.step (in)));
                follow (i, std::max (leftOf (d), rightOf (d)));

                const auto h = dry.step (in);
                dryL[i] = leftOf (h);
                dryR[i] = rightOf (h);
            }

            detectors.store();
            dry.store();
        }

        envelope = env;
        sampleCounter = counter;
        meterValue = static_cast<float> (envelope);

        if (meterValue > 1.0f)
            meterValue = 1.0f;
    }

    // Sine.
    const auto phaseStep = (1.0 / sampleRate) * (f0 * twoPi);

    for (size_t i = 0; i < n; ++i)
        tones[i] = phases[i] < 0 ? 0.0 : std::sin (phaseStep * phases[i]);

    // Threshold, with the low-pass and the soft clipper: the low-pass is a long chain of
    // dependent steps, which runs while the logarithms of its neighbours are worked out.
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

    // Limiter input level.
    for (size_t i = 0; i < n; ++i)
    {
        const auto x = limiterInputs[i];
        levelsDb[i] = flushValue (x == 0.0 ? silenceDb : 20.0 * std::log10 (std::abs (x)));
    }

    // Gain computer and peak-holding detector. The stored levels are flushed once here; every
    // later value of them is flushed as it is made, so processSample's flushing of the stored
    // levels before each use changes nothing within the run.
    {
        const auto attack = limiterAttackCoeff;
        const auto release = limiterReleaseCoeff;
        auto peakDb = flushValue (limiterPeakDb);
        auto gainDb = flushValue (limiterGainDb);

        for (size_t i = 0; i < n; ++i)
        {
            const auto xDb = levelsDb[i];
            const auto thresholdDb = thresholdsDb[i];
            const auto gDb = 2.0 * (xDb - thresholdDb) < -0.1 ? xDb
                                                               : flushValue (thresholdDb + (xDb - thresholdDb) / limiterRatio);
            const auto reduction = xDb - gDb;
            const auto peak = std::max (reduction, (1.0 - release) * reduction + release * peakDb);
            gainDb = flushValue ((1.0 - attack) * peak + attack * gainDb);
            peakDb = flushValue (peak);
            reductionsDb[i] = gainDb;
        }

        limiterPeakDb = peakDb;
        limiterGainDb = gainDb;
    }

    // Gain and output.
    const auto ln10 = std::log (10.0);

    for (size_t i = 0; i < n; ++i)
    {
        const auto gain = std::exp (ln10 * (-reductionsDb[i] / 20.0));
        const auto sub = ((gain * limiterInputs[i]) * 2.0) * levels[i];

        if (mono)
        {
            left[i] = sub + dryL[i];
        }
        else
        {
            left[i] = dryL[i] + sub;
            right[i] = sub + dryR[i];
        }
    }
}
