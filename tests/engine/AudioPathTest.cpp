/*
 * Drives the processor's audio path directly through processBlock, with no host, and checks
 * bypass, key selection from MIDI note-ons, channel handling, the dry high-pass, single against
 * double precision, and recovery from non-finite or huge input. The AudioPath fixture holds one
 * processor prepared at 48 kHz with 512-sample blocks. Its helpers copy one signal onto every
 * channel, run long signals through in blocks, and place MIDI events at successive sample
 * positions. The recovery test builds its own processors, and compares each one after a hostile
 * first block with a fresh one fed the same later tones, at two rates and in both layouts.
 */
#include "VellomaricAudioProcessor.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <string>

namespace
{
    constexpr double rate = 48000.0;

    struct AudioPath : ::testing::Test
    {
        void SetUp() override
        {
            // An unprepared processor leaves audio unprocessed, as the unknown-rate test shows, so
            // every fixture test needs the rate set first.
            processor.setRateAndBufferSizeDetails (rate, 512);
        }

        void makeMono()
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.inputBuses.add (juce::AudioChannelSet::mono());
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            // The layout change must be accepted, or the mono test would be checking a stereo
            // processor.
            ASSERT_TRUE (processor.setBusesLayout (mono));
        }

        /** A stereo buffer holding the same signal on both channels. */
        template <typename Sample>
        static juce::AudioBuffer<Sample> stereo (const std::vector<double>& signal, int channels = 2)
        {
            // channels defaults to two; passing one gives the single-channel buffer used by the
            // stereo-layout test.
            juce::AudioBuffer<Sample> buffer (channels, (int) signal.size());

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, (Sample) signal[(size_t) i]);

            return buffer;
        }

        /** Runs a long signal through in blocks, returning the left output. */
        template <typename Sample>
        std::vector<double> runInBlocks (const std::vector<double>& signal, int blockSize = 512)
        {
            std::vector<double> out;
            juce::MidiBuffer midi;

            for (size_t start = 0; start < signal.size(); start += (size_t) blockSize)
            {
                // The last block can be short: 4800 samples in 512-sample blocks gives nine full
                // blocks and one of 192.
                const auto n = std::min ((size_t) blockSize, signal.size() - start);
                // Each block is a new buffer processed in place, while the processor's own state
                // carries on from block to block.
                auto block = stereo<Sample> ({ signal.begin() + (long) start, signal.begin() + (long) (start + n) });
                processor.processBlock (block, midi);

                // Only channel 0 is kept, so callers compare left outputs.
                for (int i = 0; i < (int) n; ++i)
                    out.push_back ((double) block.getSample (0, i));
            }

            return out;
        }

        static juce::MidiBuffer midiOf (std::initializer_list<juce::MidiMessage> messages)
        {
            juce::MidiBuffer midi;
            int position = 0;

            for (const auto& m : messages)
                midi.addEvent (m, position++);

            return midi;
        }

        VellomaricAudioProcessor processor;
    };
}

TEST_F (AudioPath, EnableOffPassesTheBlockUntouchedAndIgnoresMidi)
{
    // Run some audio first so the meter and engine hold state.
    runInBlocks<double> (signals::sine (40.0, 0.5, rate, 4800));
    // The meter must be above zero first, or the check that bypass zeroes it would prove nothing.
    ASSERT_GT (processor.meterLevel.load(), 0.0f);

    *processor.enableParameter = false;
    // Saved to show that a note-on arriving during bypass leaves the key alone.
    const auto key = processor.keyParameter->get();
    const auto input = signals::sine (40.0, 0.5, rate, 512);

    auto buffer = stereo<float> (input);
    const auto original = stereo<float> (input);
    auto midi = midiOf ({ juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100) });
    processor.processBlock (buffer, midi);

    // Exact equality, not a tolerance: bypassed samples must be bit-identical to the input.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));

    // After a single bypassed block the meter reads exactly 0.
    EXPECT_EQ (processor.meterLevel.load(), 0.0f);
    EXPECT_EQ (processor.keyParameter->get(), key);
}

TEST_F (AudioPath, NoteOnsSelectTheKeyOfTheirNoteName)
{
    using juce::MidiMessage;
    const auto on = [] (int note, int velocity = 100) { return MidiMessage::noteOn (1, note, (juce::uint8) velocity); };

    // The key parameter holds the note name as an index over 11, from C = 0 to B = 11. A is 69 mod
    // 12 = 9, so 9/11 ≈ 0.818; D gives 2/11 ≈ 0.182 and E 4/11 ≈ 0.364. The octave does not
    // matter, and 0.8 is a fresh processor's key, kept when nothing selects a new one.
    const struct { const char* name; juce::MidiBuffer midi; float key; } cases[] = {
        { "A4 selects A", midiOf ({ on (69) }), 0.818f },
        { "C4 selects C", midiOf ({ on (60) }), 0.0f },
        { "C3 selects C", midiOf ({ on (48) }), 0.0f },
        { "C2 selects C", midiOf ({ on (36) }), 0.0f },
        { "Bb4 selects Bb", midiOf ({ on (70) }), 0.909f },
        { "B0 selects B", midiOf ({ on (23) }), 1.0f },
        { "any channel", midiOf ({ MidiMessage::noteOn (16, 64, (juce::uint8) 1) }), 0.364f },
        { "velocity 0 changes nothing", midiOf ({ on (62, 0) }), 0.8f },
        { "note-off changes nothing", midiOf ({ MidiMessage::noteOff (1, 62) }), 0.8f },
        { "controllers change nothing", midiOf ({ MidiMessage::controllerEvent (1, 7, 100) }), 0.8f },
        { "the last note-on decides", midiOf ({ on (69), on (62) }), 0.182f },
    };

    for (const auto& c : cases)
    {
        // Each case gets a new processor so no earlier case's key carries over.
        VellomaricAudioProcessor fresh;
        fresh.setRateAndBufferSizeDetails (rate, 512);
        auto buffer = stereo<double> (signals::sine (40.0, 0.5, rate, 64));
        // processBlock takes a non-const MidiBuffer, so the case's buffer is copied.
        auto midi = c.midi;
        fresh.processBlock (buffer, midi);
        EXPECT_NEAR (fresh.keyParameter->get(), c.key, 1e-6f) << c.name;
    }
}

TEST_F (AudioPath, MalformedMidiSelectsNothing)
{
    juce::MidiBuffer midi;
    const juce::uint8 badNote[] = { 0x90, 0xC8, 0x40 };   // note number above 127
    const juce::uint8 shortNoteOn[] = { 0x90, 0x3C };
    midi.addEvent (badNote, 3, 0);
    midi.addEvent (shortNoteOn, 2, 1);

    auto buffer = stereo<double> (signals::sine (40.0, 0.5, rate, 64));
    processor.processBlock (buffer, midi);
    // Neither event counts as a note-on, so the key stays at the fresh value 0.8.
    EXPECT_NEAR (processor.keyParameter->get(), 0.8f, 1e-6f);
}

TEST_F (AudioPath, NoteOnAppliesFromTheFirstSampleOfItsBlock)
{
    // A note-on at the end of a block: the whole block already plays the new key, so two
    // processors, one told at sample 0 and one at sample 511, produce identical audio.
    VellomaricAudioProcessor other;
    other.setRateAndBufferSizeDetails (rate, 512);
    const auto input = signals::sine (40.0, 0.5, rate, 512);

    auto a = stereo<double> (input);
    auto b = stereo<double> (input);
    juce::MidiBuffer early, late;
    early.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90), 0);
    // The same note-on, at the block's last sample.
    late.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90), 511);
    processor.processBlock (a, early);
    other.processBlock (b, late);

    // Exact equality holds only if the new key applies to the whole block, before any of its
    // samples are made.
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i));
}

TEST_F (AudioPath, MonoReadsAndWritesOnlyChannelZero)
{
    makeMono();
    auto buffer = stereo<double> (signals::sine (40.0, 0.5, rate, 4800));

    // Channel 1 holds a marker value that must come out untouched.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (1, i, 7.0);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        ASSERT_EQ (buffer.getSample (1, i), 7.0);

    // The meter still rises, so channel 0 was processed.
    EXPECT_GT (processor.meterLevel.load(), 0.0f);
}

TEST_F (AudioPath, EmptyBlocksAndMissingChannelsAreHarmless)
{
    runInBlocks<double> (signals::sine (40.0, 0.5, rate, 4800));
    const auto meter = processor.meterLevel.load();

    // Zero-sample buffers in both precisions, and a buffer with no channels at all.
    juce::AudioBuffer<double> empty (2, 0);
    juce::AudioBuffer<float> emptyFloat (2, 0);
    juce::AudioBuffer<double> noChannels (0, 64);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);
    processor.processBlock (emptyFloat, midi);
    EXPECT_EQ (processor.meterLevel.load(), meter) << "an empty block republishes the unchanged envelope";

    processor.processBlock (noChannels, midi);
    auto oneChannel = stereo<double> (signals::sine (40.0, 0.5, rate, 64), 1);
    processor.processBlock (oneChannel, midi);
    // Compared exactly against the unprocessed sine: with one channel where stereo is set up, the
    // block passes through.
    EXPECT_EQ (oneChannel.getSample (0, 10), signals::sine (40.0, 0.5, rate, 64)[10]) << "a stereo layout with one channel is left alone";
}

TEST_F (AudioPath, UnknownSampleRateLeavesTheAudioUntouchedButTakesTheKey)
{
    // Never given a sample rate.
    VellomaricAudioProcessor unprepared;
    const auto input = signals::sine (40.0, 0.5, rate, 512);
    auto buffer = stereo<double> (input);
    auto noteOn = midiOf ({ juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90) });   // D
    unprepared.processBlock (buffer, noteOn);

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (buffer.getSample (0, i), input[(size_t) i]);

    // D is 2/11 ≈ 0.182, taken from the MIDI even though the audio was skipped.
    EXPECT_FLOAT_EQ (unprepared.keyParameter->get(), 0.182f) << "the note played before the rate was known";

    // Once the rate is known the tone comes, undamaged by the earlier blocks.
    unprepared.setRateAndBufferSizeDetails (rate, 512);
    // A full second at 48 kHz; only the second half is measured, leaving the start-up out.
    auto later = stereo<double> (signals::sine (40.0, 0.5, rate, 48000));
    juce::MidiBuffer noMidi;
    unprepared.processBlock (later, noMidi);
    // 36.71 Hz is the tone the test expects for the key D; an amplitude above 0.05 shows it is
    // sounding.
    EXPECT_GT (signals::toneAmplitude (later.getReadPointer (0) + 24000, 24000, 36.71, rate), 0.05);
}

TEST_F (AudioPath, HpfSetsTheDryCutoffBetweenTenAndHundredHertz)
{
    // At its cutoff a Butterworth high-pass passes the tone at -3 dB.
    const struct { float hpf; double cutoff; } cases[] = { { 0.0f, 10.0 }, { 0.5f, 55.0 }, { 1.0f, 100.0 } };

    // The three cases fit 10 + 90 × hpf: 0 gives 10 Hz, 0.5 gives 55 Hz and 1 gives 100 Hz.
    for (const auto& c : cases)
    {
        VellomaricAudioProcessor p;
        p.setRateAndBufferSizeDetails (rate, 512);
        *p.levelParameter = 0.0f;
        *p.hpfParameter = c.hpf;

        // Four seconds of a sine at the cutoff itself; only the last two are measured, once the
        // filter has settled.
        auto buffer = stereo<double> (signals::sine (c.cutoff, 0.5, rate, 4 * 48000));
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);

        const auto tail = buffer.getReadPointer (0) + 2 * 48000;
        // Gain against the 0.5 input amplitude: an output of 0.5 / √2 ≈ 0.354 gives
        // 20·log10(0.707) ≈ -3.01 dB.
        const auto gainDb = 20.0 * std::log10 (signals::toneAmplitude (tail, 2 * 48000, c.cutoff, rate) / 0.5);
        EXPECT_NEAR (gainDb, -3.01, 0.05) << "HPF " << c.hpf;
    }
}

TEST_F (AudioPath, SinglePrecisionBlocksMatchDoublePrecisionBlocks)
{
    VellomaricAudioProcessor other;
    other.setRateAndBufferSizeDetails (rate, 512);
    *processor.driveParameter = 0.7f;
    *other.driveParameter = 0.7f;

    const auto input = signals::sine (40.0, 0.5, rate, 9600);
    const auto asDouble = runInBlocks<double> (input);
    // The double run left processor's engine holding state. Taking other's engine, which has never
    // processed, starts the float run from scratch.
    std::swap (processor.engine, other.engine);   // a fresh engine for the float run
    const auto asFloat = runInBlocks<float> (input);

    double worst = 0.0;
    // Largest difference over all 9600 left-channel samples.
    for (size_t i = 0; i < input.size(); ++i)
        worst = std::max (worst, std::abs (asDouble[i] - asFloat[i]));

    EXPECT_LT (worst, 1e-6);
}

TEST_F (AudioPath, NonFiniteAudioNeverReachesTheOutput)
{
    auto input = signals::sine (40.0, 0.5, rate, 4800);
    // NaN and infinity at samples 100 and 200, both inside the first 512-sample block.
    input[100] = std::numeric_limits<double>::quiet_NaN();
    input[200] = std::numeric_limits<double>::infinity();

    const auto out = runInBlocks<float> (input);

    for (const auto v : out)
        ASSERT_TRUE (std::isfinite (v));

    // The meter must stay finite too, not just the audio.
    EXPECT_TRUE (std::isfinite (processor.meterLevel.load()));
}

namespace
{
    /** A processor at a rate, mono or stereo, with its parameters at their defaults. */
    std::unique_ptr<VellomaricAudioProcessor> preparedProcessor (double sampleRate, bool mono)
    {
        auto processor = std::make_unique<VellomaricAudioProcessor>();

        if (mono)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (juce::AudioChannelSet::mono());
            layout.outputBuses.add (juce::AudioChannelSet::mono());
            processor->setBusesLayout (layout);
        }

        processor->setRateAndBufferSizeDetails (sampleRate, 512);
        return processor;
    }

    /** Plays one block of the given samples, then a quarter second of silence, then numSeconds
        of a low tone under a higher one, all in 64-bit blocks of 512; returns what the processor
        made of the tones, channel by channel. */
    std::vector<std::vector<double>> playAfter (VellomaricAudioProcessor& processor, const juce::AudioBuffer<double>& first,
                                                double numSeconds)
    {
        const auto sampleRate = processor.getSampleRate();
        const auto channels = processor.getTotalNumInputChannels();
        // At 44100 Hz: 11025 samples of silence, then 88200 of tone for two seconds, 99225 in all.
        const auto silence = static_cast<int> (0.25 * sampleRate);
        const auto total = silence + static_cast<int> (numSeconds * sampleRate);
        std::vector<std::vector<double>> out (static_cast<size_t> (channels));
        juce::MidiBuffer midi;

        // Copied because processBlock works in place and first is const.
        auto block = first;
        processor.processBlock (block, midi);

        for (int start = 0; start < total; start += 512)
        {
            const auto n = std::min (512, total - start);
            juce::AudioBuffer<double> buffer (channels, n);

            for (int i = 0; i < n; ++i)
            {
                // t is negative during the silence, which gives zero; the tone's clock starts at 0
                // when the silence ends.
                const auto t = (start + i - silence) / sampleRate;
                const auto tone = t < 0.0 ? 0.0 : 0.5 * std::sin (2.0 * signals::pi * 40.0 * t) + 0.1 * std::sin (2.0 * signals::pi * 310.0 * t);

                for (int ch = 0; ch < channels; ++ch)
                    buffer.setSample (ch, i, ch == 0 ? tone : -0.8 * tone);
            }

            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                    if (start + i >= silence)
                        out[(size_t) ch].push_back (buffer.getSample (ch, i));
        }

        return out;
    }

    double peakOf (const double* samples, int numSamples)
    {
        double peak = 0.0;

        for (int i = 0; i < numSamples; ++i)
            peak = std::max (peak, std::abs (samples[i]));

        return peak;
    }
}

TEST (AudioPathRecovery, AfterAnyInputOrdinaryAudioSoundsAsOnAFreshProcessorWithinASecond)
{
    // What a 64-bit host can hand over from a broken chain or an uninitialised buffer.
    constexpr auto largest = std::numeric_limits<double>::max();
    constexpr auto inf = std::numeric_limits<double>::infinity();

    const struct
    {
        const char* name;
        // Captureless lambdas convert to this plain function pointer; only the random cases use
        // the generator.
        double (*sample) (int i, std::mt19937_64& random);
        // Seed for the generator; the fixed inputs ignore it.
        uint64_t seed;
    } inputs[] = {
        { "the largest double, then silence", [] (int i, std::mt19937_64&) { return i == 0 ? largest : 0.0; }, 0 },
        { "the largest doubles of either sign", [] (int i, std::mt19937_64&) { return i % 2 == 0 ? largest : -largest; }, 0 },
        { "one sample of 1e300, then silence", [] (int i, std::mt19937_64&) { return i == 0 ? 1.0e300 : 0.0; }, 0 },
        { "not-a-number", [] (int, std::mt19937_64&) { return std::numeric_limits<double>::quiet_NaN(); }, 0 },
        { "+infinity", [] (int, std::mt19937_64&) { return inf; }, 0 },
        { "-infinity", [] (int, std::mt19937_64&) { return -inf; }, 0 },
        { "random bit patterns, seed 1", [] (int, std::mt19937_64& random) { return signals::fromBits (random()); }, 1 },
        { "random bit patterns, seed 2", [] (int, std::mt19937_64& random) { return signals::fromBits (random()); }, 2 },
        { "random bit patterns, seed 3", [] (int, std::mt19937_64& random) { return signals::fromBits (random()); }, 3 },
    };

    // Two rates and both layouts give four baselines, each tried against all nine inputs.
    for (const auto sampleRate : { 44100.0, 96000.0 })
    {
        for (const auto mono : { false, true })
        {
            const auto channels = mono ? 1 : 2;
            const auto second = static_cast<int> (sampleRate);

            // A fresh processor's answer to the same tones after a silent first block.
            auto fresh = preparedProcessor (sampleRate, mono);
            juce::AudioBuffer<double> silence (channels, 512);
            silence.clear();
            // Baseline: the same silence-then-tones run on a fresh processor whose first block was
            // silent.
            const auto expected = playAfter (*fresh, silence, 2.0);

            for (const auto& input : inputs)
            {
                // Names the input, rate and layout in every failure message.
                const auto context = std::string (input.name) + " at " + std::to_string ((int) sampleRate)
                                   + (mono ? " Hz, mono" : " Hz, stereo");
                // Reseeded for each input so each case can be repeated. Channels draw successive
                // values, so their random patterns differ.
                std::mt19937_64 random (input.seed);
                juce::AudioBuffer<double> first (channels, 512);

                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < 512; ++i)
                        first.setSample (ch, i, input.sample (i, random));

                // A new processor for each input, so no hostile block affects the next case.
                auto processor = preparedProcessor (sampleRate, mono);
                const auto out = playAfter (*processor, first, 2.0);

                // From one second after the tones start: finite, no louder than the fresh
                // processor's input plus sub, the sub as loud, and the meter as high.
                for (size_t ch = 0; ch < (size_t) channels; ++ch)
                {
                    // Skips the first second of tone: at 44100 Hz the checks cover samples 44100
                    // to 88199, the last second of the two.
                    const auto* late = out[ch].data() + second;
                    const auto* expectedLate = expected[ch].data() + second;

                    EXPECT_TRUE (std::all_of (late, late + second, [] (double v) { return std::isfinite (v); }))
                        << context << ", channel " << ch;

                    // Allows 10% above the fresh processor's peak in the same second.
                    EXPECT_LE (peakOf (late, second), 1.1 * peakOf (expectedLate, second)) << context << ", channel " << ch;

                    // The sub, measured at 55 Hz, must be within 5% of the fresh processor's.
                    const auto sub = signals::toneAmplitude (late, second, 55.0, sampleRate);
                    const auto expectedSub = signals::toneAmplitude (expectedLate, second, 55.0, sampleRate);
                    EXPECT_NEAR (sub, expectedSub, 0.05 * expectedSub) << context << ", channel " << ch;
                }

                // Both meters are read after their full runs over the same tones and must agree
                // within 0.02.
                EXPECT_NEAR (processor->meterLevel.load(), fresh->meterLevel.load(), 0.02f) << context;
            }
        }
    }
}
