#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

/**
    The sub-bass generator, one sample at a time in 64-bit floating point.

    It follows the level of the input's low band (what a 100 Hz high-pass removes), and
    while that band sounds it plays a sine at the selected key's fundamental, shapes it
    with a resonant two-pole low-pass and a soft clipper, holds it to the low band's level
    with a ratio-100 limiter and adds it, with gain 2 x Level, to the high-passed input.

    A plain structure: no allocation after construction, no locks, audio thread only.
    Nothing ever resets it, so its state carries across transport stops and rate changes.
*/
struct SubSynthEngine
{
    /** Filter slots within a channel. */
    static constexpr int detectorSlot = 0;   // the low band is the input minus this high-pass
    static constexpr int drySlot      = 2;   // the dry input, high-passed before the tone is added
    static constexpr int slotsPerChannel = 4;
    static constexpr int numFilterSlots  = 16;

    /** Q of every high-pass, a single-precision constant widened to double. */
    static constexpr double highPassQ = static_cast<double> (0.7071068f);

    SubSynthEngine() noexcept;

    /** Designs one filter slot for the left channel and, unless mono, the right one; a filter
        already designed for this rate and cutoff keeps its coefficients, which a new design
        would only write again unchanged. Audio thread; sampleRate in Hz, cutoff in Hz. */
    void setHighPass (double sampleRate, bool mono, int slot, double cutoffHz) noexcept;

    /** Writes one slot's coefficients (the cookbook high-pass) and notes what they were
        designed for; leaves its states alone. */
    void designHighPass (double frequency, double q, double sampleRate, int slot, int channel) noexcept;

    /** Runs one sample through a slot's direct-form-I biquad and returns its output. */
    double filterSample (int slot, int channel, double input) noexcept;

    /** The ratio-100 gain computer with a peak-holding detector; threshold in dB. */
    double limitToLevel (double input, double thresholdDb, double sampleRate) noexcept;

    /** Processes one frame. In mono the caller passes the one sample twice and the same
        place for both outputs; only the left output is then written.
        A sample that is not a number, infinite or at least 2^20 in magnitude is no audio and
        counts as silence. level and drive are 0..1; keyIndex 0..11 (anything else plays C). */
    void processSample (double inL, double inR, double* outL, double* outR,
                        double sampleRate, double level, double drive, int keyIndex, bool mono) noexcept;

    /** Processes a block in place, with exactly the result of processSample called for every
        sample in turn: same outputs and same state afterwards, to the last bit.
        readLevelAndDrive() is called once per sample, in order, and returns that sample's
        Level and Drive (0..1) as a pair of doubles, so automation applies from the next sample.
        In mono, right is left and only left is written. Audio thread; allocates nothing. */
    template <typename ReadLevelAndDrive>
    void processBlock (double* left, double* right, int numSamples, double sampleRate,
                       int keyIndex, bool mono, ReadLevelAndDrive&& readLevelAndDrive) noexcept
    {
        using Reader = std::remove_reference_t<ReadLevelAndDrive>;

        // Called once per run of samples, in order, so the block form itself needs no template.
        const LevelAndDriveSource source { const_cast<void*> (static_cast<const void*> (std::addressof (readLevelAndDrive))),
                                           [] (void* context, double* levels, double* drives, int count) noexcept
                                           {
                                               auto& read = *static_cast<Reader*> (context);

                                               for (int i = 0; i < count; ++i)
                                               {
                                                   const auto [level, drive] = read();
                                                   levels[i] = level;
                                                   drives[i] = drive;
                                               }
                                           } };

        processRuns (left, right, numSamples, sampleRate, keyIndex, mono, source);
    }

    /** The soft clipper: (k + 1) v / (k |v| + 1) with k = 5 x drive; drive 0 passes v unchanged. */
    [[nodiscard]] static double softClip (double input, double drive) noexcept;

    /** The fundamental of a key index in Hz; indices outside 0..11 give C (32.7 Hz). */
    [[nodiscard]] static double fundamentalForKey (int keyIndex) noexcept;

    /** Zero for zero, subnormal, infinite and not-a-number values; every other value as is. */
    [[nodiscard]] static double flushValue (double value) noexcept;

    int32_t sampleCounter;

    std::array<double, numFilterSlots> b0, b1, b2, a1, a2;
    std::array<double, numFilterSlots> x1, x2, y1, y2;

    double envelope;
    double envelopeRate;
    double attackCoeff, releaseCoeff;

    double lowPassStage1, lowPassStage2;
    double denormalOffset;

    double limiterGainDb;
    double limiterPeakDb;
    double limiterAttackCoeff, limiterReleaseCoeff;
    double limiterRate;

    float meterValue;

private:
    // The block form works through a block in runs this long: each stage makes one pass over
    // the run, so the processor overlaps the library calls of neighbouring samples instead of
    // waiting on each sample's chain of sine, logarithms and exponential in turn. A long run
    // spreads each pass's setup (the filters' coefficients and states into registers) over
    // many samples, while the run's scratch arrays (about 12 KB) still stay in the first-level cache.
    static constexpr int runLength = 128;

    struct LevelAndDriveSource
    {
        void* context;
        void (*read) (void* context, double* levels, double* drives, int count) noexcept;
    };

    void processRuns (double* left, double* right, int numSamples, double sampleRate,
                      int keyIndex, bool mono, const LevelAndDriveSource& source) noexcept;

    // What each filter's coefficients were last designed for (not-a-number until then).
    std::array<double, numFilterSlots> designedFrequency, designedQ, designedRate;

    void updateLimiterCoefficients (double sampleRate) noexcept;
    void updateEnvelopeCoefficients (double sampleRate) noexcept;
    void followEnvelope (double level) noexcept;
    double nextOscillatorSample (double sampleRate, double f0) noexcept;
    double resonantLowPass (double input, double sampleRate) noexcept;
};

// Inline, so that the block form's passes keep these in registers.
inline double SubSynthEngine::flushValue (double value) noexcept
{
    uint64_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    const auto exponent = (bits >> 52) & 0x7ff;
    return (exponent == 0 || exponent == 0x7ff) ? 0.0 : value;
}

inline double SubSynthEngine::softClip (double input, double drive) noexcept
{
    const auto k = 5.0 * drive;
    return ((k + 1.0) * input) / (k * std::abs (input) + 1.0);
}
