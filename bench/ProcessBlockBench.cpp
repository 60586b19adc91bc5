// The audio path's cost per frame, next to the floor set by the math the engine must do
// per frame: one sine, two base-10 logarithms, one exponential and four biquad steps.
//
//   ./VellomaricBench
// reports time_per_frame for each; the 64-bit path should stay within 1.15x of the floor, the
// 32-bit path within 1.05x of the 64-bit path, and the path in a long silence after a tone
// within 1.15x of the same path with sound. Timings on a shared machine drift from one
// second to the next, so the side-by-side benchmarks time the two blocks they compare in turn,
// block after block, and report the median of the ratios as "ratio": that stays steady where
// separate timings do not. Pin to one core, e.g.
//   taskset -c 3 ./VellomaricBench --benchmark_filter=SideBySide

#include "VellomaricAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    void reportPerFrame (benchmark::State& state)
    {
        // An inverted rate of frames per iteration reads as time per frame (e.g. "67n" s).
        state.counters["time_per_frame"] = benchmark::Counter (blockSize,
                                                             benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    /** The audio path's processBlock on a fresh copy of the test signal for every block. */
    template <typename Sample>
    struct AudioPath
    {
        AudioPath()
            : input (2, blockSize), buffer (2, blockSize)
        {
            processor.setRateAndBufferSizeDetails (rate, blockSize);
            *processor.driveParameter = 0.5f;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    input.setSample (ch, i, (Sample) (0.5 * std::sin (2.0 * 3.141592653589793 * 40.0 * i / rate)));
        }

        void processBlock()
        {
            buffer.makeCopyOf (input, true);
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        /** Five seconds of the tone, then digital silence for longer than any of the engine's
            decays takes to end (the envelope's falls out of the normal numbers after about
            31 s); the input stays silent from then on. */
        void fallSilent()
        {
            const auto blocksIn = [] (double seconds) { return static_cast<int> (seconds * rate) / blockSize; };

            for (int i = 0; i < blocksIn (5.0); ++i)
                processBlock();

            input.clear();

            for (int i = 0; i < blocksIn (45.0); ++i)
                processBlock();
        }

        VellomaricAudioProcessor processor;
        juce::AudioBuffer<Sample> input, buffer;
        juce::MidiBuffer midi;
    };

    template <typename Sample>
    void processBlock (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        AudioPath<Sample> path;

        for (auto _ : state)
            path.processBlock();

        reportPerFrame (state);
    }

    /** The per-frame math alone, on the same data, with nothing else around it: calls body with
        a callable that works through one block of it. */
    template <typename Body>
    void withFloorMath (Body&& body)
    {
        std::vector<double> left (blockSize), right (blockSize);
        for (int i = 0; i < blockSize; ++i)
            left[(size_t) i] = right[(size_t) i] = 0.5 * std::sin (2.0 * 3.141592653589793 * 40.0 * i / rate);

        const double b0 = 0.99, b1 = -1.98, b2 = 0.99, a1 = -1.97, a2 = 0.97;
        double x1[4] {}, x2[4] {}, y1[4] {}, y2[4] {};

        // The sine's argument stays within one cycle, as the engine's oscillator keeps it: the
        // library's sine costs more the further its argument runs from zero.
        constexpr double f0 = 55.0;
        const auto phaseStep = (1.0 / rate) * (f0 * 6.283185307179586);
        const auto period = static_cast<int> (rate / f0);
        int n = 0;

        const auto biquad = [&] (int k, double x)
        {
            const auto y = x * b0 + x1[k] * b1 + b2 * x2[k] - y1[k] * a1 - a2 * y2[k];
            x2[k] = x1[k]; y2[k] = y1[k]; x1[k] = x; y1[k] = y;
            return y;
        };

        const auto processBlock = [&]
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto l = left[(size_t) i], r = right[(size_t) i];
                const auto d = biquad (0, l) + biquad (1, r);
                const auto t = std::sin (phaseStep * n);
                n = n + 1 > period ? 0 : n + 1;
                const auto lvl = std::log10 (std::abs (d) + 0.0001) + std::log10 (std::abs (t) + 1e-9);
                const auto g = std::exp (lvl * 0.05);
                benchmark::DoNotOptimize (biquad (2, l) + biquad (3, r) + g);
            }
        };

        body (processBlock);
    }

    void mathFloor (benchmark::State& state)
    {
        withFloorMath ([&] (auto& processBlock)
        {
            for (auto _ : state)
                processBlock();
        });

        reportPerFrame (state);
    }

    /** Times a block of each in turn and reports the median of b's time over a's, each b
        measured against the mean of the a before and after it. */
    template <typename A, typename B>
    void reportSideBySide (benchmark::State& state, A&& a, B&& b)
    {
        using Clock = std::chrono::steady_clock;
        std::vector<double> ratios;
        auto before = Clock::now();
        a();
        auto aTime = Clock::now() - before;

        for (auto _ : state)
        {
            const auto t0 = Clock::now();
            b();
            const auto t1 = Clock::now();
            a();
            const auto t2 = Clock::now();

            const auto aMean = 0.5 * std::chrono::duration<double> (aTime + (t2 - t1)).count();
            ratios.push_back (std::chrono::duration<double> (t1 - t0).count() / aMean);
            aTime = t2 - t1;
        }

        std::sort (ratios.begin(), ratios.end());
        state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    }

    void sideBySide64 (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        AudioPath<double> path;
        withFloorMath ([&] (auto& floorBlock) { reportSideBySide (state, floorBlock, [&] { path.processBlock(); }); });
    }

    void sideBySide32 (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        AudioPath<double> path64;
        AudioPath<float> path32;
        reportSideBySide (state, [&] { path64.processBlock(); }, [&] { path32.processBlock(); });
    }

    /** Silent blocks after a tone over blocks of the tone, in the same precision. */
    template <typename Sample>
    void sideBySideSilence (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        AudioPath<Sample> sound, silence;
        silence.fallSilent();
        reportSideBySide (state, [&] { sound.processBlock(); }, [&] { silence.processBlock(); });
    }
}

BENCHMARK (mathFloor);
BENCHMARK (processBlock<double>)->Name ("processBlock/64-bit");
BENCHMARK (processBlock<float>)->Name ("processBlock/32-bit");
BENCHMARK (sideBySide64)->Name ("SideBySide/64-bit-over-floor")->MinTime (2.0);
BENCHMARK (sideBySide32)->Name ("SideBySide/32-bit-over-64-bit")->MinTime (2.0);
BENCHMARK (sideBySideSilence<float>)->Name ("SideBySide/silence-over-sound/32-bit")->MinTime (2.0);
BENCHMARK (sideBySideSilence<double>)->Name ("SideBySide/silence-over-sound/64-bit")->MinTime (2.0);

BENCHMARK_MAIN();
