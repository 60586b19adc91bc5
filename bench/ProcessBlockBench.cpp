// The audio path's cost per frame, next to the floor set by the math the engine must do
// per frame: one sine, two base-10 logarithms, one exponential and four biquad steps.
//
//   ./VellomaricBench
// reports time_per_frame for each; the 64-bit path should stay within 1.15x of the floor and
// the 32-bit path within 1.05x of the 64-bit path. Timings on a shared machine are noisy: pin
// to one core and compare medians of repetitions, e.g.
//   taskset -c 3 ./VellomaricBench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include "VellomaricAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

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

    template <typename Sample>
    void processBlock (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        VellomaricAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        *processor.driveParameter = 0.5f;

        juce::AudioBuffer<Sample> input (2, blockSize), buffer (2, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (ch, i, (Sample) (0.5 * std::sin (2.0 * 3.141592653589793 * 40.0 * i / rate)));

        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            buffer.makeCopyOf (input, true);
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportPerFrame (state);
    }

    /** The per-frame math alone, on the same data, with nothing else around it. */
    void mathFloor (benchmark::State& state)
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

        for (auto _ : state)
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
        }

        reportPerFrame (state);
    }
}

BENCHMARK (mathFloor);
BENCHMARK (processBlock<double>)->Name ("processBlock/64-bit");
BENCHMARK (processBlock<float>)->Name ("processBlock/32-bit");

BENCHMARK_MAIN();
