// The engine's block form: the same arithmetic as processSample, worked through a run of
// samples one stage at a time.

#include "SubSynthEngine.h"
#include "SubSynthEngineConstants.h"

#include <algorithm>
#include <cmath>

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

    /** audioOrZero for each lane: an ordered comparison is false for not-a-number. */
    Pair audioOrZero (Pair p) noexcept
    {
        return _mm_and_pd (p, _mm_cmplt_pd (magnitudeOf (p), _mm_set1_pd (largestAudio)));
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
            const auto y = flushValue (output (x, x1, x2, y1, y2));

            x2 = x1;
            y2 = y1;
            x1 = x;
            y1 = y;
            return y;
        }

        /** The biquad's output for input x after the inputs x1, x2 and outputs y1, y2, unflushed. */
        Pair output (Pair x, Pair xPrevious, Pair xBefore, Pair yPrevious, Pair yBefore) const noexcept
        {
            return _mm_sub_pd (_mm_sub_pd (_mm_add_pd (_mm_add_pd (_mm_mul_pd (x, b0), _mm_mul_pd (xPrevious, b1)),
                                                       _mm_mul_pd (b2, xBefore)),
                                           _mm_mul_pd (yPrevious, a1)),
                               _mm_mul_pd (a2, yBefore));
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

    /** The exponent field of infinity and not-a-number, the first that flushValue changes. */
    constexpr uint32_t nonFiniteExponent = 0x7ff;

    /** The exponent field of largestAudio, the first that audioOrZero changes. */
    constexpr uint32_t largestAudioExponentField = 1023 + largestAudioExponent;

    /** Marks each of four lanes whose exponent field is 0 or at least firstExponent: the high
        halves of a and b, shifted past the sign and offset as in flushValue, then map the fields
        1 to 0x7fe, 0x7ff and 0 in this order onto rising signed integers. With 0x7ff these are
        the values flushValue changes, and zero, where flushValue only changes -0, because one
        comparison of the high halves cannot tell a zero from a subnormal. */
    __m128i unusualValues (Pair a, Pair b, uint32_t firstExponent) noexcept
    {
        const auto high = _mm_castps_si128 (_mm_shuffle_ps (_mm_castpd_ps (a), _mm_castpd_ps (b), _MM_SHUFFLE (3, 1, 3, 1)));
        const auto offset = _mm_add_epi32 (_mm_slli_epi32 (high, 1), _mm_set1_epi32 (0x7fe00000));
        const auto firstMarked = static_cast<int32_t> ((firstExponent << 21) + 0x7fe00000u);
        return _mm_cmpgt_epi32 (offset, _mm_set1_epi32 (firstMarked - 1));
    }

    bool anyMarked (__m128i marks) noexcept
    {
        return _mm_movemask_epi8 (marks) != 0;
    }

    /** Marks each of four lanes that flushValue or audioOrZero would change: the lanes that
        unusualValues marks up from largestAudio's exponent, except positive zero. */
    __m128i unusualNonZeroValues (Pair a, Pair b) noexcept
    {
        const auto isZero = [] (Pair p)
        {
            const auto halves = _mm_cmpeq_epi32 (_mm_castpd_si128 (p), _mm_setzero_si128());
            return _mm_and_si128 (halves, _mm_shuffle_epi32 (halves, _MM_SHUFFLE (2, 3, 0, 1)));
        };

        const auto zeros = _mm_castps_si128 (_mm_shuffle_ps (_mm_castsi128_ps (isZero (a)), _mm_castsi128_ps (isZero (b)),
                                                             _MM_SHUFFLE (3, 1, 3, 1)));
        return _mm_andnot_si128 (zeros, unusualValues (a, b, largestAudioExponentField));
    }

    /** True when every sample of both channels is positive zero or a normal number below
        largestAudio in magnitude, which flushValue and audioOrZero give back unchanged. */
    bool allUnchangedByFlushing (const double* left, const double* right, size_t n) noexcept
    {
        auto marks = _mm_setzero_si128();
        size_t i = 0;

        for (; i + 2 <= n; i += 2)
            marks = _mm_or_si128 (marks, unusualNonZeroValues (_mm_loadu_pd (left + i), _mm_loadu_pd (right + i)));

        if (i < n)
            marks = _mm_or_si128 (marks, unusualNonZeroValues (makePair (left[i], right[i]), makePair (left[i], right[i])));

        return ! anyMarked (marks);
    }
   #else
    /** Without a two-lane register type the pair is two scalars, stepped one after the other. */
    struct Pair { double left, right; };

    Pair makePair (double left, double right) noexcept   { return { left, right }; }
    double leftOf (Pair p) noexcept                      { return p.left; }
    double rightOf (Pair p) noexcept                     { return p.right; }
    Pair magnitudeOf (Pair p) noexcept                   { return { std::abs (p.left), std::abs (p.right) }; }
    Pair audioOrZero (Pair p) noexcept                   { return { subsynth::audioOrZero (p.left), subsynth::audioOrZero (p.right) }; }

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

    /** Where a run's filters put their results: the detector's low band, the dry filters' outputs. */
    struct FilterOutputs
    {
        double* lowBands;
        double* dryL;
        double* dryR;
    };

    /** The two filter slots of the one channel in mono, stepped sample by sample. */
    struct MonoFilters
    {
        MonoFilters (SubSynthEngine& e, const double* in, FilterOutputs out) noexcept
            : detector (e, SubSynthEngine::detectorSlot, 0), dry (e, SubSynthEngine::drySlot, 0), input (in), outputs (out)
        {
        }

        void step (size_t i) noexcept
        {
            const auto in = subsynth::audioOrZero (input[i]);
            outputs.lowBands[i] = std::abs (in - detector.step (in));
            outputs.dryL[i] = dry.step (in);
        }

        void finish() noexcept
        {
            detector.store();
            dry.store();
        }

        RunFilter detector, dry;
        const double* input;
        FilterOutputs outputs;
    };

    /** Both filter slots of both channels, stepped sample by sample. */
    struct StereoFilters
    {
        StereoFilters (SubSynthEngine& e, const double* l, const double* r, FilterOutputs out) noexcept
            : detectors (e, SubSynthEngine::detectorSlot), dry (e, SubSynthEngine::drySlot), left (l), right (r), outputs (out)
        {
        }

        void step (size_t i) noexcept
        {
            const auto in = audioOrZero (makePair (left[i], right[i]));
            const auto d = magnitudeOf (difference (in, detectors.step (in)));
            outputs.lowBands[i] = std::max (leftOf (d), rightOf (d));

            const auto h = dry.step (in);
            outputs.dryL[i] = leftOf (h);
            outputs.dryR[i] = rightOf (h);
        }

        void finish() noexcept
        {
            detectors.store();
            dry.store();
        }

        RunFilterPair detectors, dry;
        const double* left;
        const double* right;
        FilterOutputs outputs;
    };

   #if VELLOMARIC_FILTER_PAIRS
    /** Both filter slots of both channels for a run whose inputs flushing and audioOrZero leave
        unchanged, stepped without either. While no filter output needs flushing either, this
        computes exactly what StereoFilters does, without the flushes on the filters' chains.
        Every output is checked, and finish() tells whether one was zero, subnormal, infinite or
        not-a-number: then it leaves the engine's states as they were, for StereoFilters to take
        the run again. Both filters of a channel see the same inputs, so they share them. */
    struct UnflushedStereoFilters
    {
        UnflushedStereoFilters (SubSynthEngine& e, const double* l, const double* r, FilterOutputs out) noexcept
            : detectors (e, SubSynthEngine::detectorSlot), dry (e, SubSynthEngine::drySlot), left (l), right (r), outputs (out),
              x1 (detectors.x1), x2 (detectors.x2), d1 (detectors.y1), d2 (detectors.y2), h1 (dry.y1), h2 (dry.y2),
              marks (_mm_setzero_si128())
        {
        }

        void step (size_t i) noexcept
        {
            const auto x = makePair (left[i], right[i]);

            const auto d = detectors.output (x, x1, x2, d1, d2);
            const auto h = dry.output (x, x1, x2, h1, h2);

            marks = _mm_or_si128 (marks, unusualValues (d, h, nonFiniteExponent));

            x2 = x1;
            x1 = x;
            d2 = d1;
            d1 = d;
            h2 = h1;
            h1 = h;

            const auto lowBand = magnitudeOf (_mm_sub_pd (x, d));
            outputs.lowBands[i] = std::max (leftOf (lowBand), rightOf (lowBand));
            _mm_storel_pd (outputs.dryL + i, h);
            _mm_storeh_pd (outputs.dryR + i, h);
        }

        bool finish() noexcept
        {
            if (anyMarked (marks))
                return false;

            detectors.x1 = dry.x1 = x1;
            detectors.x2 = dry.x2 = x2;
            detectors.y1 = d1;
            detectors.y2 = d2;
            dry.y1 = h1;
            dry.y2 = h2;
            detectors.store();
            dry.store();
            return true;
        }

        RunFilterPair detectors, dry;
        const double* left;
        const double* right;
        FilterOutputs outputs;
        Pair x1, x2, d1, d2, h1, h2;
        __m128i marks;
    };
   #endif

    /** The limiter's gain computer and peak-holding detector, stepped sample by sample. The stored
        levels are flushed once here; every later value of them is flushed as it is made, so
        processSample's flushing of the stored levels before each use changes nothing within a run. */
    struct Limiter
    {
        Limiter (SubSynthEngine& e, const double* xDb, const double* thresholds, double* gains) noexcept
            : engine (e), levelsDb (xDb), thresholdsDb (thresholds), gainsDb (gains),
              attack (e.limiterAttackCoeff), release (e.limiterReleaseCoeff),
              peakDb (SubSynthEngine::flushValue (e.limiterPeakDb)), gainDb (SubSynthEngine::flushValue (e.limiterGainDb))
        {
        }

        void step (size_t i) noexcept
        {
            const auto xDb = levelsDb[i];
            const auto thresholdDb = thresholdsDb[i];
            const auto gDb = 2.0 * (xDb - thresholdDb) < -0.1 ? xDb
                                                               : SubSynthEngine::flushValue (thresholdDb + (xDb - thresholdDb) / limiterRatio);
            const auto reduction = xDb - gDb;
            const auto peak = std::max (reduction, (1.0 - release) * reduction + release * peakDb);
            gainDb = SubSynthEngine::flushValue ((1.0 - attack) * peak + attack * gainDb);
            peakDb = SubSynthEngine::flushValue (peak);
            gainsDb[i] = gainDb;
        }

        void finish() const noexcept
        {
            engine.limiterPeakDb = peakDb;
            engine.limiterGainDb = gainDb;
        }

        SubSynthEngine& engine;
        const double* levelsDb;
        const double* thresholdsDb;
        double* gainsDb;
        const double attack, release;
        double peakDb, gainDb;
    };

    /** Steps a for na samples and b for nb, side by side, so that the two recurrences' chains
        of dependent steps overlap. */
    template <typename A, typename B>
    void stepSideBySide (A& a, size_t na, B& b, size_t nb) noexcept
    {
        const auto both = std::min (na, nb);
        size_t i = 0;

        for (; i < both; ++i)
        {
            a.step (i);
            b.step (i);
        }

        for (; i < na; ++i)
            a.step (i);

        for (; i < nb; ++i)
            b.step (i);
    }

    /** Stands in for a recurrence with nothing to step. */
    struct Idle
    {
        void step (size_t) noexcept {}
    };
}

void SubSynthEngine::processRuns (double* left, double* right, int numSamples, double sampleRate,
                                  int keyIndex, bool mono, const LevelAndDriveSource& source) noexcept
{
    if (numSamples <= 0)
        return;

    // Every value below is computed by the operations processSample uses, in its order; only
    // the order in which independent values are worked out differs. Each stage makes one pass
    // over a run, so the processor overlaps the library calls of neighbouring samples, and the
    // state lives in locals for the run, where the outputs written through left and right
    // cannot alias it. The filters and the limiter are short recurrences without calls, each
    // bound by its own chain of dependent steps: the filters of the next run are stepped beside
    // the limiter of this one, so that both chains proceed together.
    constexpr auto maxRun = static_cast<size_t> (runLength);
    std::array<double, maxRun> levels, drives, envelopes, tones, thresholdsDb, limiterInputs, levelsDb, gainsDb;
    std::array<std::array<double, maxRun>, 2> dryL, dryR;

    const auto f0 = fundamentalForKey (keyIndex);

    updateEnvelopeCoefficients (sampleRate);
    updateLimiterCoefficients (sampleRate);

    const auto runSize = [numSamples] (int start)
    {
        return start < numSamples ? static_cast<size_t> (std::min (runLength, numSamples - start)) : size_t { 0 };
    };

    // Filters of the run from start into the given dry buffer, their low band into envelopes,
    // beside the limiter's steps of the run before.
    const auto filterBeside = [&] (int start, int buffer, auto& limiter, size_t limiterSteps)
    {
        const auto n = runSize (start);
        const FilterOutputs outputs { envelopes.data(), dryL[(size_t) buffer].data(), dryR[(size_t) buffer].data() };

        // After the last run the limiter steps alone, and no pointer is formed past the block.
        if (n == 0)
        {
            Idle none;
            stepSideBySide (none, 0, limiter, limiterSteps);
            return;
        }

        if (mono)
        {
            MonoFilters filters (*this, left + start, outputs);
            stepSideBySide (filters, n, limiter, limiterSteps);
            filters.finish();
            return;
        }

       #if VELLOMARIC_FILTER_PAIRS
        if (allUnchangedByFlushing (left + start, right + start, n))
        {
            UnflushedStereoFilters filters (*this, left + start, right + start, outputs);
            stepSideBySide (filters, n, limiter, limiterSteps);

            if (filters.finish())
                return;

            limiterSteps = 0;
        }
       #endif

        StereoFilters filters (*this, left + start, right + start, outputs);
        stepSideBySide (filters, n, limiter, limiterSteps);
        filters.finish();
    };

    {
        Idle none;
        filterBeside (0, 0, none, 0);
    }

    for (int start = 0, buffer = 0; start < numSamples; start += runLength, buffer ^= 1)
    {
        const auto n = runSize (start);
        source.read (source.context, levels.data(), drives.data(), static_cast<int> (n));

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

                if (env < silenceThreshold)
                {
                    // The envelope lies between its last value and the low band, so it is never
                    // negative, infinite or not a number: flushValue changes it only where it is
                    // subnormal, here below the rest level, and not at all while the tone sounds.
                    env = flushValue (env);
                    counter = 0;
                    tones[i] = 0.0;
                }
                else
                {
                    const auto phase = counter;
                    counter = counter + 1 > period ? 0 : counter + 1;
                    tones[i] = std::sin (phaseStep * phase);
                }

                envelopes[i] = env;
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

        // The limiter, beside the next run's filters.
        {
            Limiter limiter (*this, levelsDb.data(), thresholdsDb.data(), gainsDb.data());
            filterBeside (start + runLength, buffer ^ 1, limiter, n);
            limiter.finish();
        }

        // Gain and output.
        const auto ln10 = std::log (10.0);
        const auto* dl = dryL[(size_t) buffer].data();
        const auto* dr = dryR[(size_t) buffer].data();
        auto* l = left + start;
        auto* r = right + start;

        for (size_t i = 0; i < n; ++i)
        {
            const auto gain = std::exp (ln10 * (-gainsDb[i] / 20.0));
            const auto sub = ((gain * limiterInputs[i]) * 2.0) * levels[i];

            if (mono)
            {
                l[i] = sub + dl[i];
            }
            else
            {
                l[i] = dl[i] + sub;
                r[i] = sub + dr[i];
            }
        }
    }
}
