#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>

/**
    The sub-bass generator written a second time, from its formulas and in long double, as
    an oracle for the engine and the audio path. It shares no code with them: coefficients
    come from powers instead of exponentials of logarithms, the filters run in transposed
    order of terms, and the sine takes its phase as one product. Where the two agree to
    within a few parts in 1e10, they compute the same thing.
*/
struct SubSynthReference
{
    using Real = long double;

    static constexpr Real pi = 3.141592653589793238462643383279502884L;

    /** Zero for what a double would hold as zero, subnormal, infinite or not a number. */
    static Real flush (Real v)
    {
        return (std::isfinite (v) && std::fabs (v) >= static_cast<Real> (DBL_MIN)) ? v : 0.0L;
    }

    struct HighPass
    {
        Real b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        Real xPrev = 0, xPrev2 = 0, yPrev = 0, yPrev2 = 0;

        void design (Real cutoffHz, Real sampleRate)
        {
            // Q is the single-precision constant 0.7071068 (1 / sqrt 2 rounded to float).
            const Real q = static_cast<Real> (0.7071068f);
            const auto w0 = 2.0L * pi * cutoffHz / sampleRate;
            const auto alpha = std::sin (w0) / (2.0L * q);
            const auto a0 = 1.0L + alpha;

            b0 = (1.0L + std::cos (w0)) / (2.0L * a0);
            b1 = -(1.0L + std::cos (w0)) / a0;
            b2 = b0;
            a1 = -2.0L * std::cos (w0) / a0;
            a2 = (1.0L - alpha) / a0;
        }

        Real run (Real input)
        {
            const auto x = flush (input);
            const auto y = flush (b0 * x + b1 * xPrev + b2 * xPrev2 - a1 * yPrev - a2 * yPrev2);
            xPrev2 = xPrev;  xPrev = x;
            yPrev2 = yPrev;  yPrev = y;
            return y;
        }
    };

    static Real fundamental (int key)
    {
        constexpr Real hz[] = { 32.7L, 34.65L, 36.71L, 38.89L, 41.2L, 43.65L,
                                46.25L, 49.0L, 51.91L, 55.0L, 58.27L, 30.87L };
        return (key >= 0 && key < 12) ? hz[key] : hz[0];
    }

    /** Designs the detector (100 Hz) and dry (10 + 90 x HPF Hz) high-passes of a block. */
    void startBlock (Real sampleRate, Real hpf, bool mono)
    {
        for (int ch = 0; ch < (mono ? 1 : 2); ++ch)
        {
            detector[ch].design (100.0L, sampleRate);
            dry[ch].design (10.0L + 90.0L * hpf, sampleRate);
        }
    }

    /** One frame; in mono only left is used and written. */
    void frame (Real inL, Real inR, Real& outL, Real& outR,
                Real sampleRate, Real level, Real drive, int key, bool mono)
    {
        const auto safe = [] (Real v) { return std::isfinite (v) ? v : 0.0L; };

        auto lowBand = std::fabs (safe (inL) - detector[0].run (inL));

        if (! mono)
            lowBand = std::max (lowBand, std::fabs (safe (inR) - detector[1].run (inR)));

        if (sampleRate != envelopeRate)
        {
            // 99 % of a step within 20 ms rising and 200 ms falling.
            attack = std::pow (0.01L, 1.0L / (0.020L * sampleRate));
            release = std::pow (0.01L, 1.0L / (0.200L * sampleRate));
            envelopeRate = sampleRate;
        }

        const auto coefficient = lowBand > envelope ? attack : release;
        envelope = coefficient * envelope + (1.0L - coefficient) * lowBand;

        Real tone = 0;
        const auto f0 = fundamental (key);

        if (envelope < 1e-5L)
        {
            counter = 0;
        }
        else
        {
            tone = std::sin (2.0L * pi * f0 * static_cast<Real> (counter) / sampleRate);
            const auto restartAfter = static_cast<long> (std::trunc (sampleRate / f0));
            counter = counter + 1 > restartAfter ? 0 : counter + 1;
        }

        // Two one-pole stages with feedback from their difference, cutoff term 2 x 288 Hz.
        const auto f = 576.0L / sampleRate;
        const auto feedback = 0.2L + 0.2L / (1.0L - f);
        stage1 += f * (envelope * tone - stage1 + feedback * (stage1 - stage2)) + 1e-24L;
        stage2 += f * (stage1 - stage2);

        const auto k = 5.0L * drive;
        const auto shaped = stage2 * (1.0L + k) / (1.0L + k * std::fabs (stage2));

        const auto limited = limit (shaped, 20.0L * std::log10 (envelope + 1e-4L), sampleRate);

        const auto sub = 2.0L * level * limited;
        outL = dry[0].run (inL) + sub;

        if (! mono)
            outR = dry[1].run (inR) + sub;
    }

    /** Ratio 100 above the threshold (no knee below 0.05 dB under it), peak-held with a
        500 ms fall, then smoothed over 0.1 ms. */
    Real limit (Real input, Real thresholdDb, Real sampleRate)
    {
        if (sampleRate != limiterRate)
        {
            limiterAttack = std::exp (-1.0L / (0.0001L * sampleRate));
            limiterRelease = std::exp (-1.0L / (0.5L * sampleRate));
            limiterRate = sampleRate;
        }

        const auto x = flush (input);
        const auto levelDb = flush (x == 0 ? -160.0L : 20.0L * std::log10 (std::fabs (x)));
        const auto over = levelDb - thresholdDb;
        const auto reductionDb = over < -0.05L ? 0.0L : levelDb - flush (thresholdDb + over / 100.0L);

        peakDb = std::max (reductionDb, limiterRelease * flush (peakDb) + (1.0L - limiterRelease) * reductionDb);
        gainDb = flush (limiterAttack * flush (gainDb) + (1.0L - limiterAttack) * peakDb);
        peakDb = flush (peakDb);

        return x * std::pow (10.0L, -gainDb / 20.0L);
    }

    HighPass detector[2], dry[2];

    Real envelope = 0, envelopeRate = 0, attack = 0, release = 0;
    long counter = 0;
    Real stage1 = 0, stage2 = 0;
    Real gainDb = 0, peakDb = 0, limiterRate = 0, limiterAttack = 0, limiterRelease = 0;
};
