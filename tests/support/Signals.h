#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

/** Test signals and measurements shared by the engine, processor and host tests. */
namespace signals
{
    constexpr double pi = 3.14159265358979323846;

    /** A sine of the given frequency and peak amplitude, starting at phase 0. */
    inline std::vector<double> sine (double frequency, double amplitude, double sampleRate, int numSamples)
    {
        std::vector<double> samples (static_cast<size_t> (numSamples));

        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = amplitude * std::sin (2.0 * pi * frequency * static_cast<double> (i) / sampleRate);

        return samples;
    }

    /** The double with the given bit pattern, as an uninitialised buffer may hold it. */
    inline double fromBits (uint64_t bits)
    {
        double value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    /** Amplitude of one frequency in a signal (Goertzel), over the signal's whole length. */
    template <typename Sample>
    double toneAmplitude (const Sample* samples, int numSamples, double frequency, double sampleRate)
    {
        const auto w = 2.0 * pi * frequency / sampleRate;
        const auto coeff = 2.0 * std::cos (w);
        double s1 = 0.0, s2 = 0.0;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto s = static_cast<double> (samples[i]) + coeff * s1 - s2;
            s2 = s1;
            s1 = s;
        }

        const auto power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
        return 2.0 * std::sqrt (std::max (power, 0.0)) / numSamples;
    }

    /** The frequency with the largest amplitude among candidates lo..hi in steps. */
    template <typename Sample>
    double peakFrequency (const Sample* samples, int numSamples, double sampleRate, double lo, double hi, double step)
    {
        auto best = lo;
        auto bestAmplitude = -1.0;

        for (auto f = lo; f <= hi; f += step)
        {
            const auto a = toneAmplitude (samples, numSamples, f, sampleRate);

            if (a > bestAmplitude)
            {
                bestAmplitude = a;
                best = f;
            }
        }

        return best;
    }

    /** Root mean square of a signal. */
    template <typename Sample>
    double rms (const Sample* samples, int numSamples)
    {
        double sum = 0.0;

        for (int i = 0; i < numSamples; ++i)
            sum += static_cast<double> (samples[i]) * static_cast<double> (samples[i]);

        return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
    }

    /** Equal-tempered pitch of a MIDI note, A4 = 440 Hz. */
    inline double midiNoteHz (int note)
    {
        return 440.0 * std::pow (2.0, (note - 69) / 12.0);
    }

    /** Where two signals first differ, or -1 when they are equal sample for sample; 0 when
        their lengths differ. */
    inline int firstDifference (const std::vector<double>& a, const std::vector<double>& b)
    {
        if (a.size() != b.size())
            return 0;

        const auto mismatch = std::mismatch (a.begin(), a.end(), b.begin());
        return mismatch.first == a.end() ? -1 : static_cast<int> (std::distance (a.begin(), mismatch.first));
    }
}
