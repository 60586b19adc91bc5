// The audio path and its engine against SubSynthReference, an independent long-double
// model written from the formulas, sample by sample: the tests elsewhere check the output's
// shape, these its values, so a changed constant, a stale coefficient or a parameter read
// at the wrong moment shows up.

#include "SubSynthReference.h"
#include "VellomaricAudioProcessor.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
    using Real = SubSynthReference::Real;

    // Double against long double over seconds of recursive filtering stays within about
    // 1e-12; a changed constant anywhere in the chain moves samples by 1e-6 or more.
    constexpr double tolerance = 1e-9;

    /** Low-band tones under a higher one, swelling, stopping for a while and bursting, the
        right channel a different mix of the same, so every stage of the chain has work. */
    std::vector<double> varied (double sampleRate, int numSamples, bool right)
    {
        std::vector<double> samples (static_cast<size_t> (numSamples));

        for (size_t i = 0; i < samples.size(); ++i)
        {
            const auto t = static_cast<double> (i) / sampleRate;
            const auto phase = std::fmod (t, 1.6);

            const auto swell = phase < 0.9 ? phase / 0.9               // rises
                             : phase < 1.2 ? 0.0                       // rests: the tone dies, its phase restarts
                             : 2.5;                                    // bursts: the limiter works

            const auto low = std::sin (2.0 * signals::pi * (right ? 47.0 : 41.0) * t);
            const auto lower = std::sin (2.0 * signals::pi * 67.0 * t + (right ? 1.0 : 0.0));
            const auto high = std::sin (2.0 * signals::pi * 310.0 * t);

            samples[i] = swell * (0.5 * low + 0.2 * lower) + 0.1 * high;
        }

        return samples;
    }

    /** Feeds blocks to the processor and the reference and keeps the largest difference. */
    struct Comparison
    {
        explicit Comparison (bool monoLayout)
            : mono (monoLayout)
        {
            if (mono)
            {
                juce::AudioProcessor::BusesLayout layout;
                layout.inputBuses.add (juce::AudioChannelSet::mono());
                layout.outputBuses.add (juce::AudioChannelSet::mono());
                processor.setBusesLayout (layout);
            }
        }

        /** Plays numSeconds at sampleRate in blocks of varying size, moving the parameters
            between blocks and sending a note-on now and then. */
        void play (double sampleRate, double numSeconds)
        {
            processor.setRateAndBufferSizeDetails (sampleRate, 1024);

            const auto total = static_cast<int> (numSeconds * sampleRate);
            const auto left = varied (sampleRate, total, false);
            const auto right = varied (sampleRate, total, true);

            constexpr int blockSizes[] = { 512, 1, 17, 0, 300, 1024, 64, 999 };

            for (int start = 0; start < total; ++blockNumber)
            {
                const auto n = std::min (blockSizes[blockNumber % 8], total - start);
                moveParameters();

                juce::MidiBuffer midi;
                if (blockNumber % 5 == 2)
                {
                    const auto note = 24 + (blockNumber * 7) % 60;
                    midi.addEvent (juce::MidiMessage::noteOn (1 + blockNumber % 16, note, (juce::uint8) 100), std::max (0, n - 1));
                    key = note % 12;   // the whole block plays it, wherever it lies in the block
                }

                juce::AudioBuffer<double> buffer (mono ? 1 : 2, n);

                for (int i = 0; i < n; ++i)
                {
                    buffer.setSample (0, i, left[(size_t) (start + i)]);

                    if (! mono)
                        buffer.setSample (1, i, right[(size_t) (start + i)]);
                }

                processor.processBlock (buffer, midi);
                compareBlock (buffer, left.data() + start, right.data() + start, sampleRate);
                start += n;
            }
        }

        void moveParameters()
        {
            *processor.levelParameter = static_cast<float> ((blockNumber * 7) % 11) / 10.0f;
            *processor.driveParameter = static_cast<float> ((blockNumber * 3) % 5) / 4.0f;
            *processor.hpfParameter = static_cast<float> ((blockNumber * 5) % 9) / 8.0f;
        }

        void compareBlock (const juce::AudioBuffer<double>& out, const double* inL, const double* inR, double sampleRate)
        {
            const auto level = static_cast<Real> (processor.levelParameter->get());
            const auto drive = static_cast<Real> (processor.driveParameter->get());
            reference.startBlock (sampleRate, static_cast<Real> (processor.hpfParameter->get()), mono);

            for (int i = 0; i < out.getNumSamples(); ++i)
            {
                Real expectedL = 0, expectedR = 0;
                reference.frame (inL[i], mono ? inL[i] : inR[i], expectedL, expectedR, sampleRate, level, drive, key, mono);
                note (out.getSample (0, i), expectedL);

                if (! mono)
                    note (out.getSample (1, i), expectedR);

                ++sampleIndex;
            }
            const auto meter = std::min (reference.envelope, 1.0L);
            worstMeterError = std::max (worstMeterError, std::fabs (static_cast<double> (processor.meterLevel.load()) - static_cast<double> (meter)));
        }

        void note (double actual, Real expected)
        {
            const auto error = std::fabs (static_cast<double> (static_cast<Real> (actual) - expected));

            if (error > worstError)
            {
                worstError = error;
                worstAt = sampleIndex;
            }
        }

        bool mono;
        VellomaricAudioProcessor processor;
        SubSynthReference reference;
        int key = 9;   // A, the Key parameter's default
        int blockNumber = 0;
        long sampleIndex = 0;
        double worstError = 0.0;
        long worstAt = -1;
        double worstMeterError = 0.0;
    };
}

TEST (ReferenceComparison, StereoAtTwoRatesWithTheRateChangedOnALiveEngine)
{
    Comparison comparison (false);

    // The second rate reaches an engine full of state: coefficients must follow it.
    comparison.play (44100.0, 3.2);
    comparison.play (96000.0, 3.2);

    EXPECT_LT (comparison.worstError, tolerance) << "worst at sample " << comparison.worstAt;
    EXPECT_LT (comparison.worstMeterError, 1e-6);

}

TEST (ReferenceComparison, Mono)
{
    Comparison comparison (true);
    comparison.play (48000.0, 1.7);

    EXPECT_LT (comparison.worstError, tolerance) << "worst at sample " << comparison.worstAt;
}

TEST (ReferenceComparison, LevelAndDriveAutomatedInTheMiddleOfABlockApplyFromTheNextSample)
{
    // Host automation changes Drive, then Level, from another thread while a long block
    // plays. Every sample must be what the reference gives with the values then in force:
    // old ones, then (for at most a few samples) the new Drive with the old Level, then
    // both new, with the switch inside the block. The moment is the scheduler's, so a try
    // in which the change missed the block is repeated.
    constexpr double rate = 48000.0;
    constexpr int blockLength = 4 * 48000;
    constexpr float oldLevel = 0.3f, newLevel = 0.9f, oldDrive = 0.2f, newDrive = 0.7f;

    const auto left = varied (rate, blockLength, false);
    const auto right = varied (rate, blockLength, true);

    bool switchedInsideTheBlock = false;

    for (int attempt = 0; attempt < 5 && ! switchedInsideTheBlock; ++attempt)
    {
        VellomaricAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (rate, blockLength);
        *processor.levelParameter = oldLevel;
        *processor.driveParameter = oldDrive;
        const struct { Real level, drive; } before { processor.levelParameter->get(), processor.driveParameter->get() };

        juce::AudioBuffer<double> buffer (2, blockLength);
        buffer.copyFrom (0, 0, left.data(), blockLength);
        buffer.copyFrom (1, 0, right.data(), blockLength);

        std::atomic<bool> started { false };
        std::thread audioThread ([&]
        {
            juce::MidiBuffer midi;
            started = true;
            processor.processBlock (buffer, midi);
        });

        while (! started)
            std::this_thread::yield();

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
        *processor.driveParameter = newDrive;
        *processor.levelParameter = newLevel;
        audioThread.join();

        SubSynthReference reference;
        reference.startBlock (rate, 0.0L, false);

        // The values as the parameters hold them, on their 0.001 grid.
        const Real levels[] = { before.level, before.level, processor.levelParameter->get() };
        const Real drives[] = { before.drive, processor.driveParameter->get(), processor.driveParameter->get() };
        int phase = 0;
        int firstChanged = -1;

        for (int i = 0; i < blockLength; ++i)
        {
            auto matched = false;

            for (int candidate = phase; candidate < 3 && ! matched; ++candidate)
            {
                auto trial = reference;
                Real l = 0, r = 0;
                trial.frame (left[(size_t) i], right[(size_t) i], l, r, rate, levels[candidate], drives[candidate], 9, false);

                if (std::fabs (static_cast<double> (l - buffer.getSample (0, i))) < tolerance
                    && std::fabs (static_cast<double> (r - buffer.getSample (1, i))) < tolerance)
                {
                    matched = true;
                    reference = trial;

                    if (candidate != phase && firstChanged < 0)
                        firstChanged = i;

                    phase = candidate;
                }
            }

            ASSERT_TRUE (matched) << "sample " << i << " matches no value of Level and Drive in force";
        }

        switchedInsideTheBlock = phase == 2 && firstChanged > 0;
    }

    EXPECT_TRUE (switchedInsideTheBlock) << "the block never took the values set while it played";
}
