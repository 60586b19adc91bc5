// The block form that the audio path runs must leave exactly what processSample, the
// engine's definition, leaves when called for every sample in turn: the same outputs and the
// same state, to the last bit, whatever the signal, the parameters and the block sizes.

#include "EngineState.h"
#include "SubSynthEngine.h"
#include "VellomaricAudioProcessor.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
    // Compares by bit pattern rather than by value, so NaN matches a NaN with the same bits and
    // -0.0 differs from 0.0. memcpy reads the representation of the double directly.
    uint64_t bitsOf (double value)
    {
        uint64_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    // Float overload, used for meterValue and for the float buffers in the precision test.
    uint32_t bitsOf (float value)
    {
        uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    /** True when every member of the two engines holds the same bits. */
    ::testing::AssertionResult sameState (const SubSynthEngine& a, const SubSynthEngine& b)
    {
        // Checks run in a fixed order: counter, meter, named scalars, filter arrays. Only the
        // first mismatch is reported.
        if (a.sampleCounter != b.sampleCounter)
            return ::testing::AssertionFailure() << "sampleCounter " << a.sampleCounter << " vs " << b.sampleCounter;

        if (bitsOf (a.meterValue) != bitsOf (b.meterValue))
            return ::testing::AssertionFailure() << "meterValue " << a.meterValue << " vs " << b.meterValue;

        // Entry i of the scalar list lines up with scalarNames[i], which gives the failure message
        // its name.
        const auto sa = engineState::scalars (a), sb = engineState::scalars (b);

        for (size_t i = 0; i < sa.size(); ++i)
            if (bitsOf (sa[i]) != bitsOf (sb[i]))
                return ::testing::AssertionFailure() << engineState::scalarNames[i] << ": " << sa[i] << " vs " << sb[i];

        // Each entry points to one filter array. Both engines are the same type, so aa[k] and
        // ab[k] have the same size.
        const auto aa = engineState::arrays (a), ab = engineState::arrays (b);

        for (size_t k = 0; k < aa.size(); ++k)
            for (size_t i = 0; i < aa[k]->size(); ++i)
                if (bitsOf ((*aa[k])[i]) != bitsOf ((*ab[k])[i]))
                    return ::testing::AssertionFailure() << "filter array #" << k << " slot " << i;

        return ::testing::AssertionSuccess();
    }

    /** A long stereo test signal: noise, sines, long silences and hostile samples. */
    struct VariedSignal
    {
        explicit VariedSignal (size_t length)
        {
            // A fixed seed makes the signal identical on every run and in every test that builds
            // it.
            std::mt19937 random (20261212);
            std::uniform_real_distribution<double> noise (-1.0, 1.0);

            constexpr auto inf = std::numeric_limits<double>::infinity();
            // Values that stress the engine: NaN, both infinities, both zeros, subnormals, the
            // smallest normal, huge magnitudes, and values on either side of 2^20.
            const double hostile[] = { std::numeric_limits<double>::quiet_NaN(), inf, -inf, -0.0, 0.0,
                                       std::numeric_limits<double>::denorm_min(), -1.0e-310,
                                       std::numeric_limits<double>::min(), 1.0e300, -1.0e308,
                                       std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                       1048576.0, -std::nextafter (1048576.0, 0.0), 3.0e6 };

            // Nine sections of 12000 samples repeat every 108000 samples. For example, i = 40000
            // gives section 3, which is tiny noise on the left and near-silence on the right.
            for (size_t i = 0; i < length; ++i)
            {
                // A section changes every 0.25 s at 48 kHz; silence lasts long enough
                // for the envelope to fall below the oscillator's rest level.
                const auto section = (i / 12000) % 9;
                const auto t = static_cast<double> (i) / 48000.0;
                double l = 0.0, r = 0.0;

                switch (section)
                {
                    case 0:  l = 0.5 * std::sin (2.0 * 3.141592653589793 * 40.0 * t); r = 0.3 * noise (random); break;
                    case 1:  l = noise (random); r = noise (random); break;
                    // Four times full scale on both sides, which pushes the limiter into gain
                    // reduction.
                    case 2:  l = 4.0 * std::sin (2.0 * 3.141592653589793 * 31.0 * t); r = l; break;
                    case 3:  l = 0.02 * noise (random); r = 1.0e-7 * noise (random); break;
                    case 4:
                    case 5:
                    case 6:  break;   // silence
                    case 7:  l = 0.8 * std::sin (2.0 * 3.141592653589793 * 70.0 * t); r = -l; break;
                    // Noise up to 1e6 stays below 2^20, so it is loud but still counts as audio,
                    // while the right side is a faint sine.
                    default: l = 1.0e6 * noise (random); r = 1.0e-3 * std::sin (2.0 * 3.141592653589793 * 20.0 * t); break;
                }

                // Hostile samples land now and then, on one side or both.
                if (i % 997 == 0)
                    l = hostile[(i / 997) % std::size (hostile)];

                // A period of 1409 and an offset of 5 make the sides get different hostile values
                // at different times. At i = 0 the left gets hostile[0] and the right gets
                // hostile[5].
                if (i % 1409 == 0)
                    r = hostile[(i / 1409 + 5) % std::size (hostile)];

                left.push_back (l);
                right.push_back (r);
            }
        }

        std::vector<double> left, right;
    };

    // Zero-length blocks, sizes on both sides of 32 and 64, and sizes that divide nothing. They
    // cycle by block index and are cut to the samples left.
    constexpr int blockSizes[] = { 0, 1, 2, 31, 32, 33, 63, 64, 65, 127, 480, 512, 1000, 1024, 7, 0, 256, 129 };
    constexpr double sampleRates[] = { 48000.0, 44100.0, 96000.0, 22050.0, 192000.0, 8000.0 };
}

TEST (SubSynthEngineBlock, EqualsProcessSampleBitForBit)
{
    // Three full cycles of the nine sections: 324000 samples.
    const VariedSignal signal (12000 * 9 * 3);

    for (const auto mono : { false, true })
    {
        SubSynthEngine blockEngine, sampleEngine;
        // Outputs are written in place, so the block engine and the per-sample engine each get
        // their own copies. In mono the right copy is the left signal.
        auto left = signal.left, right = mono ? signal.left : signal.right;
        auto expectedLeft = left, expectedRight = right;
        // One generator feeds both engines' parameters, since they are drawn once per block and
        // shared.
        std::mt19937 random (7);
        std::uniform_real_distribution<double> unit (0.0, 1.0);

        size_t start = 0;
        bool sawRest = false, sawTone = false, sawLimiting = false;

        // A zero-length block consumes nothing but still advances block. The loop ends because the
        // following sizes are non-zero.
        for (int block = 0; start < left.size(); ++block)
        {
            // Near the end the size is clipped. For example, with 5 samples left and size 31, n =
            // 5.
            const auto n = std::min (blockSizes[(size_t) block % std::size (blockSizes)], (int) (left.size() - start));
            // The rate changes every 40 blocks; key and cutoff every block.
            const auto sampleRate = sampleRates[(size_t) (block / 40) % std::size (sampleRates)];
            // Includes -1 and 12, outside 0..11, so the out-of-range key handling is compared as
            // well.
            const auto key = block % 14 - 1;   // -1 .. 12
            // A dry cutoff of 10 to 100 Hz, the same range the processor maps its HPF parameter
            // onto.
            const auto dryCutoff = 10.0 + 90.0 * unit (random);
            const auto context = "mono " + std::to_string (mono) + ", block " + std::to_string (block)
                               + " of " + std::to_string (n) + " at " + std::to_string (sampleRate);

            // Level and Drive move from sample to sample, ending now and then at their limits.
            std::vector<double> levels, drives;
            for (int i = 0; i < n; ++i)
            {
                // Every fifth block alternates Level 0 and 1 on each sample. Drive is 1 on every
                // seventh block, 0 on other multiples of three, and random otherwise. For example,
                // block 21 gets Drive 1.
                levels.push_back (block % 5 == 0 ? (double) (i % 2) : unit (random));
                drives.push_back (block % 7 == 0 ? 1.0 : (block % 3 == 0 ? 0.0 : unit (random)));
            }

            // Both engines are redesigned identically before every block, so a rate change reaches
            // both at the same sample.
            for (auto* engine : { &blockEngine, &sampleEngine })
            {
                engine->setHighPass (sampleRate, mono, SubSynthEngine::detectorSlot, 100.0);
                engine->setHighPass (sampleRate, mono, SubSynthEngine::drySlot, dryCutoff);
            }

            auto* l = left.data() + start;
            // In mono r aliases l, so the engine writes both sides into one buffer.
            auto* r = mono ? l : right.data() + start;
            size_t read = 0;
            // processBlock pulls Level and Drive through the callback. The counter indexes the
            // prepared vectors, so the block form sees the same values the per-sample loop uses.
            blockEngine.processBlock (l, r, n, sampleRate, key, mono, [&]
            {
                const auto i = read++;
                return std::pair { levels[i], drives[i] };
            });
            ASSERT_EQ (read, (size_t) n) << context << ": Level and Drive are read once per sample";

            auto* el = expectedLeft.data() + start;
            auto* er = mono ? el : expectedRight.data() + start;

            // The reference also writes its outputs over its inputs, one sample at a time.
            for (size_t i = 0; i < (size_t) n; ++i)
                sampleEngine.processSample (el[i], er[i], el + i, er + i, sampleRate, levels[i], drives[i], key, mono);

            for (size_t i = 0; i < (size_t) n; ++i)
            {
                ASSERT_EQ (bitsOf (l[i]), bitsOf (el[i])) << context << ", left sample " << i << ": " << l[i] << " vs " << el[i];

                // In mono the right pointer is the left one, so only left is checked.
                if (! mono)
                {
                    ASSERT_EQ (bitsOf (r[i]), bitsOf (er[i])) << context << ", right sample " << i << ": " << r[i] << " vs " << er[i];
                }
            }

            // State is checked after every block, so a divergence is reported at the block where
            // it first appears.
            ASSERT_TRUE (sameState (blockEngine, sampleEngine)) << context;
            start += (size_t) n;

            // Coverage flags: the envelope at rest, the oscillator counter advancing, and more
            // than 1 dB of limiter gain. Without them, the equality could hold while a stage never
            // ran.
            sawRest = sawRest || (n > 0 && sampleEngine.envelope < 1.0e-5);
            sawTone = sawTone || sampleEngine.sampleCounter > 0;
            sawLimiting = sawLimiting || sampleEngine.limiterGainDb > 1.0;
        }

        EXPECT_TRUE (sawRest && sawTone && sawLimiting) << "the signal reaches every stage of the engine";
    }
}

TEST (SubSynthEngineBlock, SignalsAtTheEdgesOfTheNumberRangeStayExact)
{
    // The filters' values are flushed to zero when they leave the normal numbers. Here they do so
    // all the time: tiny signals whose filter outputs fall into the subnormal range, with
    // subnormal and negative-zero samples among them, zeros after a tiny tail, and huge signals
    // whose filter outputs would overflow. Then what an uninitialised buffer holds, random bit
    // patterns, and loud noise with samples on either side of 2^20, 120 dB above full scale,
    // where samples stop counting as audio: in the first half of that section's runs both.
    std::mt19937 random (5);
    // A separate 64-bit generator supplies raw patterns that signals::fromBits turns into doubles.
    std::mt19937_64 bits (11);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    constexpr auto tiny = 1.0e-305;
    const auto belowTwoToTheTwenty = std::nextafter (1048576.0, 0.0);

    std::vector<double> left, right;

    // Eight sections of 512 samples, each exactly one of the 512-sample blocks below, so every
    // block holds one kind of input.
    for (int i = 0; i < 8 * 512; ++i)
    {
        const auto section = i / 512;
        double l = 0.0, r = 0.0;

        switch (section)
        {
            case 0:  l = tiny * noise (random); r = tiny * noise (random); break;
            case 1:  l = (i % 3 == 0) ? -1.0e-310 : tiny * noise (random); r = (i % 5 == 0) ? -0.0 : tiny; break;
            // Section 2 covers i = 1024..1535. Below 1100 that is 76 tiny samples, then exact
            // zeros.
            case 2:  l = (i < 1100) ? tiny * noise (random) : 0.0; r = 0.0; break;
            case 3:  l = -0.0; r = (i % 2 == 0) ? -0.0 : std::numeric_limits<double>::denorm_min(); break;
            case 4:  l = 1.0e308 * noise (random); r = std::numeric_limits<double>::max(); break;
            case 5:  l = signals::fromBits (bits()); r = signals::fromBits (bits()); break;
            case 6:
                // Section 6 covers i = 3072..3583. In its first 256 samples, every 37th left
                // sample is -2^20, while the right gets just-below-2^20 every 41st sample
                // throughout.
                l = (i % 37 == 0 && i % 512 < 256) ? -1048576.0 : 1.0e5 * noise (random);
                r = (i % 41 == 0) ? belowTwoToTheTwenty : 1.0e5 * noise (random);
                break;
            default: l = 0.5 * noise (random); r = (i % 64 == 0) ? 1.0e-310 : 0.25 * noise (random); break;
        }

        left.push_back (l);
        right.push_back (r);
    }

    for (const auto mono : { false, true })
    {
        SubSynthEngine blockEngine, sampleEngine;
        // In mono both engines use the left buffer for both sides, so r and er stay as copied.
        auto l = left, r = mono ? left : right;
        auto el = l, er = r;

        for (auto* engine : { &blockEngine, &sampleEngine })
        {
            engine->setHighPass (48000.0, mono, SubSynthEngine::detectorSlot, 100.0);
            engine->setHighPass (48000.0, mono, SubSynthEngine::drySlot, 10.0);
        }

        for (size_t start = 0; start < l.size(); start += 512)
        {
            // Key 9 with Level and Drive fixed at 0.5, so only the signal varies between blocks.
            blockEngine.processBlock (l.data() + start, mono ? l.data() + start : r.data() + start, 512, 48000.0, 9, mono,
                                      [] { return std::pair { 0.5, 0.5 }; });

            for (size_t i = start; i < start + 512; ++i)
                sampleEngine.processSample (el[i], mono ? el[i] : er[i], el.data() + i, mono ? el.data() + i : er.data() + i,
                                            48000.0, 0.5, 0.5, 9, mono);

            for (size_t i = start; i < start + 512; ++i)
            {
                ASSERT_EQ (bitsOf (l[i]), bitsOf (el[i])) << (mono ? "mono" : "stereo") << ", left sample " << i;
                ASSERT_EQ (bitsOf (r[i]), bitsOf (er[i])) << (mono ? "mono" : "stereo") << ", right sample " << i;
            }

            ASSERT_TRUE (sameState (blockEngine, sampleEngine)) << (mono ? "mono" : "stereo") << ", block at " << start;
        }
    }
}

namespace
{
    /** The audio path in its per-sample form, on an engine of its own, after the processor has
        run the same block: same filters, key (as MIDI left it), Level and Drive per sample. */
    template <typename Sample>
    void runPerSample (SubSynthEngine& engine, const VellomaricAudioProcessor& processor, juce::AudioBuffer<Sample>& buffer, bool mono)
    {
        // A disabled processor leaves the reference engine untouched and the buffer as input. The
        // meter is then expected to be zero.
        if (! processor.enableParameter->get())
            return;

        const auto sampleRate = processor.getSampleRate();
        // Called after processor.processBlock, so it reads the parameters as the processor ended
        // the block, including any key change from MIDI.
        const auto key = VellomaricAudioProcessor::keyValueToIndex (static_cast<double> (processor.keyParameter->get()));
        engine.setHighPass (sampleRate, mono, SubSynthEngine::detectorSlot, 100.0);
        // Maps the HPF parameter 0..1 onto 10..100 Hz. For example, 0.5 gives 55 Hz.
        engine.setHighPass (sampleRate, mono, SubSynthEngine::drySlot, static_cast<double> (processor.hpfParameter->get()) * 90.0 + 10.0);

        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (mono ? 0 : 1);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // The engine works in double. In mono the left output pointer is passed for both
            // sides, and outR is not used.
            double outL = 0.0, outR = 0.0;
            engine.processSample (static_cast<double> (left[i]), static_cast<double> (right[i]), &outL, mono ? &outL : &outR, sampleRate,
                                  static_cast<double> (processor.levelParameter->get()),
                                  static_cast<double> (processor.driveParameter->get()), key, mono);
            // Converting back to Sample makes float buffers round the same way the processor's
            // output must.
            left[i] = static_cast<Sample> (outL);

            if (! mono)
                right[i] = static_cast<Sample> (outR);
        }
    }

    // Runs the processor and the per-sample form on the same blocks and parameters. It checks the
    // samples and the meter after each block, and the engine state at the end.
    template <typename Sample>
    void expectPathEqualsPerSampleForm (bool mono)
    {
        VellomaricAudioProcessor processor;
        SubSynthEngine reference;

        if (mono)
        {
            // The mono layout must be accepted. A failed ASSERT here returns from the function
            // before any audio runs.
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (juce::AudioChannelSet::mono());
            layout.outputBuses.add (juce::AudioChannelSet::mono());
            ASSERT_TRUE (processor.setBusesLayout (layout));
        }

        // Two cycles of the nine sections: 216000 samples.
        const VariedSignal signal (12000 * 9 * 2);
        const auto channels = mono ? 1 : 2;
        size_t start = 0;

        for (int block = 0; start < signal.left.size(); ++block)
        {
            const auto n = std::min (blockSizes[(size_t) block % std::size (blockSizes)], (int) (signal.left.size() - start));

            // The rate changes every 50 blocks, with a maximum block size of 1024, the largest
            // size in blockSizes.
            if (block % 50 == 0)
                processor.setRateAndBufferSizeDetails (sampleRates[(size_t) (block / 50) % std::size (sampleRates)], 1024);

            // Parameters change between blocks as a host's automation would move them.
            *processor.enableParameter = block % 23 < 20;
            *processor.levelParameter = (float) ((block * 7) % 11) / 10.0f;
            *processor.driveParameter = (float) ((block * 5) % 9) / 8.0f;
            *processor.hpfParameter = (float) ((block * 3) % 13) / 12.0f;

            // The key changes every 17 blocks through values k/11 with k = 0..11.
            if (block % 17 == 0)
                *processor.keyParameter = (float) (block % 12) / 11.0f;

            juce::MidiBuffer midi;
            // A note-on at sample 0 on every sixth block, with notes 30..69, lets MIDI move the
            // key.
            if (block % 6 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 30 + block % 40, (juce::uint8) 100), 0);

            // The buffer has n samples, so zero-length blocks go through the processor too.
            juce::AudioBuffer<Sample> buffer (channels, n);
            for (int i = 0; i < n; ++i)
            {
                buffer.setSample (0, i, static_cast<Sample> (signal.left[start + (size_t) i]));

                if (! mono)
                    buffer.setSample (1, i, static_cast<Sample> (signal.right[start + (size_t) i]));
            }

            // Copied before processBlock changes the buffer in place, so the reference starts from
            // the same input.
            auto expected = buffer;
            processor.processBlock (buffer, midi);
            runPerSample (reference, processor, expected, mono);

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (bitsOf (buffer.getSample (ch, i)), bitsOf (expected.getSample (ch, i)))
                        << "block " << block << ", channel " << ch << ", sample " << i;

            // The processor's meter must show zero when disabled, and otherwise the reference
            // engine's meterValue bit for bit.
            const auto meter = processor.enableParameter->get() ? reference.meterValue : 0.0f;
            ASSERT_EQ (bitsOf (processor.meterLevel.load()), bitsOf (meter)) << "block " << block;
            start += (size_t) n;
        }

        // The processor's own engine must end in the same state as the reference.
        EXPECT_TRUE (sameState (*processor.engine, reference));
    }
}

TEST (SubSynthEngineBlock, AudioPathEqualsItsPerSampleFormInBothPrecisions)
{
    for (const auto mono : { false, true })
    {
        // Labels failures from both precision runs with the layout.
        SCOPED_TRACE (mono ? "mono" : "stereo");
        expectPathEqualsPerSampleForm<double> (mono);
        expectPathEqualsPerSampleForm<float> (mono);
    }
}
