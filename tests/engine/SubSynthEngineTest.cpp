#include "EngineState.h"
#include "SubSynthEngine.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#if defined (__SSE2__) || defined (_M_X64)
 #include <xmmintrin.h>
#endif

namespace
{
    constexpr double rate = 48000.0;

    /** An engine with both chains designed as the audio path designs them. */
    struct DesignedEngine
    {
        explicit DesignedEngine (bool mono = false, double dryCutoff = 10.0)
        {
            engine.setHighPass (rate, mono, SubSynthEngine::detectorSlot, 100.0);
            engine.setHighPass (rate, mono, SubSynthEngine::drySlot, dryCutoff);
        }

        /** Runs a stereo signal (the same on both sides) and returns the left output. */
        std::vector<double> run (const std::vector<double>& input, double level, double drive, int key)
        {
            std::vector<double> out (input.size());

            for (size_t i = 0; i < input.size(); ++i)
            {
                double right = 0.0;
                engine.processSample (input[i], input[i], &out[i], &right, rate, level, drive, key, false);
            }

            return out;
        }

        SubSynthEngine engine;
    };
}

TEST (SubSynthEngine, FundamentalsAreTheFirstOctaveOfEqualTemperament)
{
    // C1 is MIDI note 24; the B key is the B below it (note 23).
    const std::array<int, 12> notes { 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 23 };

    for (int key = 0; key < 12; ++key)
        EXPECT_NEAR (SubSynthEngine::fundamentalForKey (key), signals::midiNoteHz (notes[(size_t) key]), 0.01) << "key " << key;

    for (const auto outside : { -1, 12, 1000, std::numeric_limits<int>::min() })
        EXPECT_EQ (SubSynthEngine::fundamentalForKey (outside), 32.7) << "key " << outside;
}

TEST (SubSynthEngine, FlushValueKeepsOnlyNormalNumbers)
{
    const struct { double in, out; } cases[] = {
        { 1.5, 1.5 }, { -2.0e-300, -2.0e-300 }, { 0.0, 0.0 }, { -0.0, 0.0 },
        { std::numeric_limits<double>::denorm_min(), 0.0 }, { 1.0e-310, 0.0 },
        { std::numeric_limits<double>::infinity(), 0.0 }, { -std::numeric_limits<double>::infinity(), 0.0 },
        { std::numeric_limits<double>::quiet_NaN(), 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SubSynthEngine::flushValue (c.in), c.out) << c.in;
}

TEST (SubSynthEngine, EnvelopeAndLimiterTimeConstantsFollowTheSampleRate)
{
    for (const auto sr : { 44100.0, 48000.0, 96000.0 })
    {
        SubSynthEngine engine;
        double left = 0.0, right = 0.0;
        engine.processSample (0.0, 0.0, &left, &right, sr, 0.5, 0.0, 9, false);

        // A step is followed to 99 % in 20 ms rising and 200 ms falling.
        EXPECT_NEAR (std::pow (engine.attackCoeff, sr * 0.020), 0.01, 1e-9) << sr;
        EXPECT_NEAR (std::pow (engine.releaseCoeff, sr * 0.200), 0.01, 1e-9) << sr;

        // The limiter's time constants are 0.1 ms and 500 ms (to 1/e).
        EXPECT_NEAR (std::pow (engine.limiterAttackCoeff, sr * 0.0001), std::exp (-1.0), 1e-9) << sr;
        EXPECT_NEAR (std::pow (engine.limiterReleaseCoeff, sr * 0.5), std::exp (-1.0), 1e-9) << sr;
    }
}

TEST (SubSynthEngine, SoftClipperIsIdentityAtDriveZeroAndSaturatesAtDriveOne)
{
    for (const auto v : { -3.0, -0.5, 0.0, 1e-9, 0.25, 2.0 })
        EXPECT_EQ (SubSynthEngine::softClip (v, 0.0), v);

    EXPECT_NEAR (SubSynthEngine::softClip (0.5, 1.0), 3.0 / 3.5, 1e-15);
    EXPECT_NEAR (SubSynthEngine::softClip (-0.5, 1.0), -3.0 / 3.5, 1e-15);
    EXPECT_NEAR (SubSynthEngine::softClip (100.0, 1.0), 600.0 / 501.0, 1e-12);
}

TEST (SubSynthEngine, LimiterHoldsLoudSignalsToTheRatioHundredLine)
{
    // Constant input, settled: below the threshold it passes; above it comes out at
    // T + (x - T) / 100 dB.
    const struct { double input, thresholdDb, expected; } cases[] = {
        { 1.0, -20.0, std::pow (10.0, -19.8 / 20.0) },
        { 0.5, -40.0, std::pow (10.0, (-40.0 + (20.0 * std::log10 (0.5) + 40.0) / 100.0) / 20.0) },
        { 0.01, -20.0, 0.01 },
        { -1.0, -20.0, -std::pow (10.0, -19.8 / 20.0) },
    };

    for (const auto& c : cases)
    {
        SubSynthEngine engine;
        double out = 0.0;

        for (int i = 0; i < 10 * 48000; ++i)
            out = engine.limitToLevel (c.input, c.thresholdDb, rate);

        EXPECT_NEAR (out, c.expected, 1e-6) << c.input << " at " << c.thresholdDb << " dB";
    }
}

TEST (SubSynthEngine, LimiterGivesSilenceForSilenceAndNonFiniteInput)
{
    for (const auto input : { 0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        SubSynthEngine engine;
        EXPECT_EQ (engine.limitToLevel (input, -20.0, rate), 0.0) << input;
        EXPECT_TRUE (std::isfinite (engine.limiterPeakDb));
        EXPECT_TRUE (std::isfinite (engine.limiterGainDb));
    }
}

TEST (SubSynthEngine, OscillatorRestartsEveryTruncatedPeriodPlusOneSample)
{
    // 48000 / 55 = 872.7: the counter runs 0..872 and the sine restarts every 873 samples.
    DesignedEngine e;
    const auto input = signals::sine (40.0, 0.5, rate, 48000);
    double out = 0.0, right = 0.0;
    int lastCounter = -1, wraps = 0;

    for (const auto x : input)
    {
        const auto before = e.engine.sampleCounter;
        e.engine.processSample (x, x, &out, &right, rate, 0.5, 0.0, 9, false);

        if (e.engine.sampleCounter == 0 && before == 872)
            ++wraps;

        EXPECT_LE (e.engine.sampleCounter, 872);
        lastCounter = e.engine.sampleCounter;
    }

    EXPECT_GT (wraps, 40);
    EXPECT_GE (lastCounter, 0);
}

TEST (SubSynthEngine, SilenceLetsTheToneDieAndTheNextToneStartsAtPhaseZero)
{
    DesignedEngine e;
    e.run (signals::sine (40.0, 0.5, rate, 24000), 1.0, 0.0, 9);
    ASSERT_GT (e.engine.envelope, 0.1);

    const auto quiet = e.run (std::vector<double> (96000, 0.0), 1.0, 0.0, 9);

    EXPECT_LT (e.engine.envelope, 1e-5);
    EXPECT_EQ (e.engine.sampleCounter, 0);
    EXPECT_LT (std::abs (quiet.back()), 1e-9) << "output settles to the dry (silent) input";

    // The envelope falls to 1 % within 200 ms of pure silence on an idle detector.
    SubSynthEngine idle;
    idle.envelope = 1.0;
    double out = 0.0, right = 0.0;

    for (int i = 0; i < 9600; ++i)
        idle.processSample (0.0, 0.0, &out, &right, rate, 1.0, 0.0, 9, false);

    EXPECT_NEAR (idle.envelope, 0.01, 1e-9);

    // A new tone: the first sample after the envelope rises above 1e-5 is sin(0).
    const auto tone = signals::sine (40.0, 0.5, rate, 48);
    for (const auto x : tone)
    {
        const auto wasSilent = e.engine.envelope < 1e-5;
        e.engine.processSample (x, x, &out, &right, rate, 1.0, 0.0, 9, false);

        if (wasSilent && e.engine.envelope >= 1e-5)
        {
            EXPECT_EQ (e.engine.sampleCounter, 1);
            break;
        }
    }
}

TEST (SubSynthEngine, LongSilenceLeavesNoStoredValueSubnormal)
{
    // Arithmetic on a subnormal number costs many times the ordinary amount on a processor left
    // in its default modes, as most hosts leave their audio threads and as this test runs. The
    // envelope falls 200 dB a second in silence and leaves the normal numbers after about 31 s.
   #if defined (__SSE2__) || defined (_M_X64)
    constexpr unsigned flushToZero = 0x8000, denormalsAreZero = 0x0040;
    ASSERT_EQ (_mm_getcsr() & (flushToZero | denormalsAreZero), 0u);
   #endif

    constexpr int blockSize = 256;
    const auto tone = signals::sine (40.0, 0.5, rate, 5 * 48000);
    const std::vector<double> silence (blockSize, 0.0);

    const struct { const char* form; bool mono; bool perSample; } cases[] = {
        { "stereo, per sample", false, true },
        { "stereo, block",      false, false },
        { "mono, block",        true,  false },
    };

    for (const auto& c : cases)
    {
        DesignedEngine e (c.mono);
        std::vector<double> left (blockSize), right (blockSize);

        const auto play = [&] (const double* input)
        {
            std::copy (input, input + blockSize, left.begin());
            std::copy (input, input + blockSize, right.begin());

            if (! c.perSample)
            {
                e.engine.processBlock (left.data(), c.mono ? left.data() : right.data(), blockSize, rate, 9, c.mono,
                                       [] { return std::pair { 0.5, 0.0 }; });
                return;
            }

            for (size_t i = 0; i < (size_t) blockSize; ++i)
                e.engine.processSample (left[i], right[i], &left[i], &right[i], rate, 0.5, 0.0, 9, c.mono);
        };

        for (size_t start = 0; start + blockSize <= tone.size(); start += blockSize)
            play (tone.data() + start);

        ASSERT_GT (e.engine.envelope, 0.1) << c.form;

        for (int block = 0; block < 40 * 48000 / blockSize; ++block)
            play (silence.data());

        const auto isSubnormal = [] (double v) { return std::fpclassify (v) == FP_SUBNORMAL; };
        const auto scalars = engineState::scalars (e.engine);

        for (size_t i = 0; i < scalars.size(); ++i)
            EXPECT_FALSE (isSubnormal (scalars[i])) << c.form << ": " << engineState::scalarNames[i] << " is " << scalars[i];

        const auto arrays = engineState::arrays (e.engine);

        for (size_t k = 0; k < arrays.size(); ++k)
            for (size_t i = 0; i < arrays[k]->size(); ++i)
                EXPECT_FALSE (isSubnormal ((*arrays[k])[i])) << c.form << ": filter array #" << k << " slot " << i;

        EXPECT_NE (std::fpclassify (e.engine.meterValue), FP_SUBNORMAL) << c.form;
    }
}

TEST (SubSynthEngine, LevelZeroLeavesOnlyTheDryHighPassedInput)
{
    // With Level 0 neither key nor drive can change a single output sample.
    const auto input = signals::sine (40.0, 0.5, rate, 9600);
    DesignedEngine a, b;
    EXPECT_EQ (a.run (input, 0.0, 0.0, 0), b.run (input, 0.0, 1.0, 7));

    // And a tone far above the high-pass comes through at unit gain.
    DesignedEngine c;
    const auto high = signals::sine (2000.0, 0.5, rate, 9600);
    const auto out = c.run (high, 0.0, 0.0, 9);
    EXPECT_NEAR (signals::toneAmplitude (out.data() + 4800, 4800, 2000.0, rate), 0.5, 0.001);
}

TEST (SubSynthEngine, LowBandInputAddsTheKeyFundamentalUnderTheDrySignal)
{
    DesignedEngine e (false, 100.0);
    const auto input = signals::sine (40.0, 0.5, rate, 96000);
    const auto out = e.run (input, 1.0, 0.0, 9);

    // After the envelope has settled, the strongest component between 20 and 80 Hz is 55 Hz.
    const auto* tail = out.data() + 48000;
    EXPECT_NEAR (signals::peakFrequency (tail, 48000, rate, 20.0, 80.0, 0.5), 55.0, 0.6);
    EXPECT_GT (signals::toneAmplitude (tail, 48000, 55.0, rate), 0.05);
}

TEST (SubSynthEngine, InputThatIsNoAudioEntersTheFiltersAsZeroAndTheEngineRecovers)
{
    // Not-a-number, infinities and magnitudes from 2^20 (120 dB above full scale) up to the
    // largest double: what an uninitialised or corrupted host buffer holds, never audio.
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    const auto largest = std::numeric_limits<double>::max();

    for (const auto bad : { nan, inf, -inf, largest, -largest, 1.0e300, 1048576.0, -3.0e6 })
    {
        DesignedEngine e;
        double left = 1.0, right = 1.0;
        e.engine.processSample (bad, bad, &left, &right, rate, 1.0, 0.5, 9, false);

        EXPECT_NEAR (left, 0.0, 1e-12) << bad;
        EXPECT_NEAR (right, 0.0, 1e-12) << bad;
        EXPECT_LT (e.engine.envelope, 1e-12) << bad;

        for (const auto& state : { e.engine.x1, e.engine.y1 })
            for (const auto v : state)
                EXPECT_EQ (v, 0.0) << bad;

        // The tone keeps working once good audio follows.
        const auto out = e.run (signals::sine (40.0, 0.5, rate, 48000), 1.0, 0.0, 9);
        EXPECT_TRUE (std::isfinite (e.engine.envelope)) << bad;
        EXPECT_GT (signals::toneAmplitude (out.data() + 24000, 24000, 55.0, rate), 0.05) << bad;
    }

    // Just below that level a sample is still audio, and the dry path passes it.
    DesignedEngine e;
    const auto loud = std::nextafter (1048576.0, 0.0);
    double left = 0.0, right = 0.0;
    e.engine.processSample (loud, -loud, &left, &right, rate, 0.0, 0.0, 9, false);
    EXPECT_NEAR (left, loud, loud * 1e-3);
    EXPECT_NEAR (right, -loud, loud * 1e-3);
}

TEST (SubSynthEngine, MonoWritesOnlyTheLeftOutputAndRunsNoRightChannelFilter)
{
    DesignedEngine e (true);
    const auto input = signals::sine (40.0, 0.5, rate, 4800);
    const auto sentinel = -12345.0;

    for (const auto x : input)
    {
        double left = 0.0, right = sentinel;
        e.engine.processSample (x, x, &left, &right, rate, 1.0, 0.0, 9, true);
        ASSERT_EQ (right, sentinel);
    }

    for (int slot = 0; slot < SubSynthEngine::slotsPerChannel; ++slot)
    {
        const auto i = (size_t) (SubSynthEngine::slotsPerChannel + slot);
        EXPECT_EQ (e.engine.b0[i], 0.0) << "right channel slot " << slot << " was designed";
        EXPECT_EQ (e.engine.x1[i], 0.0) << "right channel slot " << slot << " was run";
    }
}
