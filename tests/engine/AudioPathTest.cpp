#include "VellomaricAudioProcessor.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    constexpr double rate = 48000.0;

    struct AudioPath : ::testing::Test
    {
        void SetUp() override
        {
            processor.setRateAndBufferSizeDetails (rate, 512);
        }

        void makeMono()
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.inputBuses.add (juce::AudioChannelSet::mono());
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            ASSERT_TRUE (processor.setBusesLayout (mono));
        }

        /** A stereo buffer holding the same signal on both channels. */
        template <typename Sample>
        static juce::AudioBuffer<Sample> stereo (const std::vector<double>& signal, int channels = 2)
        {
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
                const auto n = std::min ((size_t) blockSize, signal.size() - start);
                auto block = stereo<Sample> ({ signal.begin() + (long) start, signal.begin() + (long) (start + n) });
                processor.processBlock (block, midi);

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
    ASSERT_GT (processor.meterLevel.load(), 0.0f);

    *processor.enableParameter = false;
    const auto key = processor.keyParameter->get();
    const auto input = signals::sine (40.0, 0.5, rate, 512);

    auto buffer = stereo<float> (input);
    const auto original = stereo<float> (input);
    auto midi = midiOf ({ juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100) });
    processor.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));

    EXPECT_EQ (processor.meterLevel.load(), 0.0f);
    EXPECT_EQ (processor.keyParameter->get(), key);
}

TEST_F (AudioPath, NoteOnsSelectTheKeyOfTheirNoteName)
{
    using juce::MidiMessage;
    const auto on = [] (int note, int velocity = 100) { return MidiMessage::noteOn (1, note, (juce::uint8) velocity); };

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
        VellomaricAudioProcessor fresh;
        fresh.setRateAndBufferSizeDetails (rate, 512);
        auto buffer = stereo<double> (signals::sine (40.0, 0.5, rate, 64));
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
    late.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90), 511);
    processor.processBlock (a, early);
    other.processBlock (b, late);

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i));
}

TEST_F (AudioPath, MonoReadsAndWritesOnlyChannelZero)
{
    makeMono();
    auto buffer = stereo<double> (signals::sine (40.0, 0.5, rate, 4800));

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (1, i, 7.0);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        ASSERT_EQ (buffer.getSample (1, i), 7.0);

    EXPECT_GT (processor.meterLevel.load(), 0.0f);
}

TEST_F (AudioPath, EmptyBlocksAndMissingChannelsAreHarmless)
{
    runInBlocks<double> (signals::sine (40.0, 0.5, rate, 4800));
    const auto meter = processor.meterLevel.load();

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
    EXPECT_EQ (oneChannel.getSample (0, 10), signals::sine (40.0, 0.5, rate, 64)[10]) << "a stereo layout with one channel is left alone";
}

TEST_F (AudioPath, UnknownSampleRateLeavesTheAudioUntouchedButTakesTheKey)
{
    VellomaricAudioProcessor unprepared;
    const auto input = signals::sine (40.0, 0.5, rate, 512);
    auto buffer = stereo<double> (input);
    auto noteOn = midiOf ({ juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90) });   // D
    unprepared.processBlock (buffer, noteOn);

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (buffer.getSample (0, i), input[(size_t) i]);

    EXPECT_FLOAT_EQ (unprepared.keyParameter->get(), 0.182f) << "the note played before the rate was known";

    // Once the rate is known the tone comes, undamaged by the earlier blocks.
    unprepared.setRateAndBufferSizeDetails (rate, 512);
    auto later = stereo<double> (signals::sine (40.0, 0.5, rate, 48000));
    juce::MidiBuffer noMidi;
    unprepared.processBlock (later, noMidi);
    EXPECT_GT (signals::toneAmplitude (later.getReadPointer (0) + 24000, 24000, 36.71, rate), 0.05);
}

TEST_F (AudioPath, HpfSetsTheDryCutoffBetweenTenAndHundredHertz)
{
    // At its cutoff a Butterworth high-pass passes the tone at -3 dB.
    const struct { float hpf; double cutoff; } cases[] = { { 0.0f, 10.0 }, { 0.5f, 55.0 }, { 1.0f, 100.0 } };

    for (const auto& c : cases)
    {
        VellomaricAudioProcessor p;
        p.setRateAndBufferSizeDetails (rate, 512);
        *p.levelParameter = 0.0f;
        *p.hpfParameter = c.hpf;

        auto buffer = stereo<double> (signals::sine (c.cutoff, 0.5, rate, 4 * 48000));
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);

        const auto tail = buffer.getReadPointer (0) + 2 * 48000;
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
    std::swap (processor.engine, other.engine);   // a fresh engine for the float run
    const auto asFloat = runInBlocks<float> (input);

    double worst = 0.0;
    for (size_t i = 0; i < input.size(); ++i)
        worst = std::max (worst, std::abs (asDouble[i] - asFloat[i]));

    EXPECT_LT (worst, 1e-6);
}

TEST_F (AudioPath, NonFiniteAudioNeverReachesTheOutput)
{
    auto input = signals::sine (40.0, 0.5, rate, 4800);
    input[100] = std::numeric_limits<double>::quiet_NaN();
    input[200] = std::numeric_limits<double>::infinity();

    const auto out = runInBlocks<float> (input);

    for (const auto v : out)
        ASSERT_TRUE (std::isfinite (v));

    EXPECT_TRUE (std::isfinite (processor.meterLevel.load()));
}
