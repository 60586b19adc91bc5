// The engine's block form: the same arithmetic as processSample, worked through a run of
// samples one stage at a time.

#include "SubSynthEngine.h"
#include "SubSynthEngineConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define VELLOMARIC_FILTER_PAIRS 1
#else
 #define VELLOMARIC_FILTER_PAIRS 0
#endif

using namespace subsynth;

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

    /** SubSynthEngine::flushValue for each lane: a value is kept exactly when its exponent field
        is neither 0 nor 0x7ff. The lane's high word, shifted past the sign and offset by
        0x7fe00000 (modulo 2^32), is then below 0x7fc00000 as a signed integer, and only then:
        one integer comparison instead of two floating-point ones on the filters' chains. */
    Pair flushValue (Pair p) noexcept
    {
        const auto high = _mm_shuffle_epi32 (_mm_castpd_si128 (p), _MM_SHUFFLE (3, 3, 1, 1));
        const auto offset = _mm_add_epi32 (_mm_slli_epi32 (high, 1), _mm_set1_epi32 (0x7fe00000));
        const auto normal = _mm_cmplt_epi32 (offset, _mm_set1_epi32 (0x7fc00000));
        return _mm_and_pd (p, _mm_castsi128_pd (normal));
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

    const auto n = static_cast<size_t> (numSamples);
    const auto f0 = fundamentalForKey (keyIndex);

    updateEnvelopeCoefficients (sampleRate);
    updateLimiterCoefficients (sampleRate);

    // Filters; the detector's low band waits in envelopes for the envelope follower.
    if (mono)
    {
        RunFilter detector (*this, detectorSlot, 0), dry (*this, drySlot, 0);

        for (size_t i = 0; i < n; ++i)
        {
            const auto in = left[i];
            envelopes[i] = std::abs (finiteOrZero (in) - detector.step (in));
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
            envelopes[i] = std::max (leftOf (d), rightOf (d));

            const auto h = dry.step (in);
            dryL[i] = leftOf (h);
            dryR[i] = rightOf (h);
        }

        detectors.store();
        dry.store();
    }

    // Envelope, oscillator counter and sine: the envelope's short recurrence runs while the
    // sines of its neighbours are worked out.
    {
        const auto period = static_cast<int32_t> (sampleRate / f0);
        const auto phaseStep = (1.0 / sampleRate) * (f0 * twoPi);
        const auto attack = attackCoeff;
        const auto release = releaseCoeff;
        auto env = envelope;
        auto counter = sampleCounter;

        for (size_t i = 0; i < n; ++i)
        {
            const auto lowBand = envelopes[i];
            env = lowBand > env ? lowBand + (env - lowBand) * attack
                                : lowBand + (env - lowBand) * release;
            envelopes[i] = env;

            if (env < silenceThreshold)
            {
                counter = 0;
                tones[i] = 0.0;
            }
            else
            {
                const auto phase = counter;
                counter = counter + 1 > period ? 0 : counter + 1;
                tones[i] = std::sin (phaseStep * phase);
            }
        }

        envelope = env;
        sampleCounter = counter;
        meterValue = static_cast<float> (envelope);

        if (meterValue > 1.0f)
            meterValue = 1.0f;
    }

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
