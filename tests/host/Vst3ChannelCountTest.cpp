// A host of our own drives the built module through the VST3 interfaces alone: it agrees an
// arrangement on both audio buses and then passes as many channels on each bus as it likes,
// as some hosts do. What the module gives back is held against what JUCE's own VST3 hosting,
// which keeps to the agreed counts, gets from it.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include "support/RawHostedVst3Effect.h"
#include "support/Signals.h"
#include "support/Vst3Module.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

using namespace Steinberg;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numBlocks = 48;

    /** What the host's output buffers hold before each call: a channel the module leaves
        alone keeps it, so leaving one alone is told apart from writing silence. */
    constexpr double untouched = 0.25;

    using Channels = std::vector<std::vector<double>>;

    /** The host's input: a tone of its own on each channel, so that a channel read or
        written in the wrong place shows. */
    std::vector<double> inputChannel (int channel)
    {
        return signals::sine (40.0 + 15.0 * channel, 0.5 - 0.1 * channel, rate, numBlocks * blockSize);
    }

    /** What a host that keeps to the format gets: the module through JUCE's VST3 hosting with
        the layout of the given number of channels on both buses. */
    template <typename Sample>
    Channels throughJuceHosting (int numChannels)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, vst3ModuleToScan().getFullPathName());

        juce::String error;
        auto instance = found.isEmpty() ? nullptr : format.createInstanceFromDescription (*found[0], rate, blockSize, error);

        if (instance == nullptr)
        {
            ADD_FAILURE() << "JUCE's hosting could not load the module: " << error;
            return {};
        }

        const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        EXPECT_TRUE (instance->setBusesLayout (layout));

        if constexpr (std::is_same_v<Sample, double>)
            instance->setProcessingPrecision (juce::AudioProcessor::doublePrecision);

        instance->prepareToPlay (rate, blockSize);

        Channels inputs, outputs ((size_t) numChannels);
        juce::AudioBuffer<Sample> buffer (numChannels, blockSize);
        juce::MidiBuffer midi;

        for (int channel = 0; channel < numChannels; ++channel)
            inputs.push_back (inputChannel (channel));

        for (int block = 0; block < numBlocks; ++block)
        {
            for (int channel = 0; channel < numChannels; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, (Sample) inputs[(size_t) channel][(size_t) (block * blockSize + i)]);

            instance->processBlock (buffer, midi);

            for (int channel = 0; channel < numChannels; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    outputs[(size_t) channel].push_back ((double) buffer.getSample (channel, i));
        }

        instance->releaseResources();
        return outputs;
    }

    /** Plays the inputs through our host, which passes the given channels on each bus; with
        `extraOutputIsFirst` its second output channel is the same buffer as its first. */
    template <typename Sample>
    Channels throughRawHost (RawHostedEffect& effect, int passedChannels, bool extraOutputIsFirst)
    {
        const auto numChannels = (size_t) passedChannels;
        std::vector<std::vector<Sample>> inputBuffers (numChannels, std::vector<Sample> (blockSize));
        std::vector<std::vector<Sample>> outputBuffers (numChannels, std::vector<Sample> (blockSize));
        std::vector<Sample*> inputs, outputs;

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            inputs.push_back (inputBuffers[channel].data());
            outputs.push_back (outputBuffers[extraOutputIsFirst && channel == 1 ? 0 : channel].data());
        }

        Channels inputSignals, played (numChannels);

        for (size_t channel = 0; channel < numChannels; ++channel)
            inputSignals.push_back (inputChannel ((int) channel));

        for (int block = 0; block < numBlocks; ++block)
        {
            for (size_t channel = 0; channel < numChannels; ++channel)
            {
                for (int i = 0; i < blockSize; ++i)
                    inputBuffers[channel][(size_t) i] = (Sample) inputSignals[channel][(size_t) (block * blockSize + i)];

                std::fill (outputBuffers[channel].begin(), outputBuffers[channel].end(), (Sample) untouched);
            }

            EXPECT_EQ (effect.process (inputs, outputs), kResultOk);

            for (size_t channel = 0; channel < numChannels; ++channel)
                played[channel].insert (played[channel].end(), outputs[channel], outputs[channel] + blockSize);
        }

        return played;
    }

    struct ChannelCase
    {
        const char* name;
        int agreed;                 // channels of the agreed arrangement on each bus
        int passed;                 // channels the host then passes on each bus
        bool extraOutputIsFirst;    // the second output channel is the same buffer as the first
        bool processed;             // false: refused, every output channel written silent
    };

    constexpr ChannelCase channelCases[] = {
        { "mono agreed, one channel passed", 1, 1, false, true },
        { "stereo agreed, two channels passed", 2, 2, false, true },
        { "mono agreed, two channels passed on each bus", 1, 2, false, true },
        { "mono agreed, two passed, the extra output the same buffer as the agreed one", 1, 2, true, true },
        { "stereo agreed, three channels passed", 2, 3, false, true },
        { "stereo agreed, one channel passed", 2, 1, false, false },
    };

    template <typename Sample>
    void checkChannelCases()
    {
        const Channels reference[] = { throughJuceHosting<Sample> (1), throughJuceHosting<Sample> (2) };

        // The module does more than pass the input through, so a match below means something.
        for (const auto& channels : reference)
        {
            ASSERT_FALSE (channels.empty());
            ASSERT_GT (signals::rms (channels[0].data(), (int) channels[0].size()), 0.1);
            EXPECT_NE (signals::firstDifference (channels[0], inputChannel (0)), -1);
        }

        Vst3Module module;
        ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();

        for (const auto& c : channelCases)
        {
            SCOPED_TRACE (c.name);
            RawHostedEffect effect (*module.factory, c.agreed, std::is_same_v<Sample, float> ? Vst::kSample32 : Vst::kSample64, rate, blockSize);
            ASSERT_TRUE (effect.ready);

            const auto played = throughRawHost<Sample> (effect, c.passed, c.extraOutputIsFirst);
            const auto& expected = reference[c.agreed - 1];

            for (int channel = 0; channel < c.passed; ++channel)
            {
                const auto& output = played[(size_t) channel];

                if (c.extraOutputIsFirst && channel == 1)
                    continue;   // the first channel's buffer, checked as that

                if (c.processed && channel < c.agreed)
                {
                    const auto at = signals::firstDifference (output, expected[(size_t) channel]);
                    EXPECT_EQ (at, -1) << "channel " << channel << " differs from a conforming host's output at sample " << at;
                }
                else
                {
                    const auto silent = std::all_of (output.begin(), output.end(), [] (double x) { return x == 0.0; });
                    EXPECT_TRUE (silent) << "channel " << channel << " is not written silent";
                }
            }
        }
    }
}

TEST (Vst3ChannelCounts, AgreedChannelsProcessedExtraOnesSilencedTooFewRefusedIn32Bit)
{
    checkChannelCases<float>();
}

TEST (Vst3ChannelCounts, AgreedChannelsProcessedExtraOnesSilencedTooFewRefusedIn64Bit)
{
    checkChannelCases<double>();
}
