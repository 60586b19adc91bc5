// A host of our own hands the built module process calls and set-ups whose counts do not fit
// the buffers it passes, and MIDI data events whose size or bytes do not fit what they carry,
// as a damaged or careless host could: each is refused, or read within what the host gave, and
// the effect then plays on as before.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include "support/GuardedBuffer.h"
#include "support/GuardedChannel.h"
#include "support/RawHostedVst3Effect.h"
#include "support/Signals.h"
#include "support/Vst3Module.h"
#include "support/Vst3ProcessInput.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <type_traits>

using namespace Steinberg;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int32 blockSize = 256;

    /** A stereo call over guarded channels of one block, as an ordinary host makes it, of the
        given sample size. */
    template <typename Sample = float>
    struct StereoCall
    {
        StereoCall()
        {
            // The tone from signals::sine is converted sample by sample into `Sample` below, so
            // the same input serves both the 32-bit and the 64-bit call.
            const auto tone = signals::sine (40.0, 0.5, rate, blockSize);

            for (int channel = 0; channel < 2; ++channel)
            {
                ins.emplace_back ((size_t) blockSize);
                outs.emplace_back ((size_t) blockSize);
                std::transform (tone.begin(), tone.end(), ins.back().data(), [] (double x) { return (Sample) x; });
                inputPointers[channel] = ins.back().data();
                outputPointers[channel] = outs.back().data();
            }

            input.numChannels = output.numChannels = 2;

            // The sample type picks both the pointer field and the declared `symbolicSampleSize`,
            // so a `StereoCall<double>` is a consistent 64-bit call. `checkCallOfOtherSampleSize`
            // relies on this to make a call that is whole in itself but disagrees with the
            // effect's set-up.
            if constexpr (std::is_same_v<Sample, float>)
            {
                input.channelBuffers32 = inputPointers;
                output.channelBuffers32 = outputPointers;
            }
            else
            {
                input.channelBuffers64 = inputPointers;
                output.channelBuffers64 = outputPointers;
            }

            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = std::is_same_v<Sample, float> ? Vst::kSample32 : Vst::kSample64;
            // A full block of `blockSize` samples, one bus each way: the same shape every
            // `RawHostedEffect` here is set up for, so an unspoilt call is one the effect accepts.
            data.numSamples = blockSize;
            data.numInputs = data.numOutputs = 1;
            data.inputs = &input;
            data.outputs = &output;
        }

        // Reads exactly `blockSize` samples of each output channel, never past them, and fails at
        // the first NaN or infinity.
        bool outputIsFinite()
        {
            for (auto& channel : outs)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (channel.data()[i]))
                        return false;

            return true;
        }

        // `data` points at `input` and `output`, and they point at the pointer arrays. A
        // `StereoCall` is therefore used only where it was built: a copy would keep pointing into
        // the original.
        std::vector<GuardedChannel<Sample>> ins, outs;
        Sample* inputPointers[2] {};
        Sample* outputPointers[2] {};
        Vst::AudioBusBuffers input, output;
        Vst::ProcessData data;
    };
}

TEST (Vst3ProcessCalls, NegativeOrMissingCountsAreRefusedAndChangeNothing)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();

    // Each case changes one field of an otherwise ordinary call, so a refusal can only come from
    // that field.
    const struct
    {
        const char* name;
        std::function<void (StereoCall<>&)> spoil;
    } cases[] {
        { "a negative number of samples", [] (StereoCall<>& c) { c.data.numSamples = -blockSize; } },
        { "a negative number of input buses", [] (StereoCall<>& c) { c.data.numInputs = -1; } },
        { "a negative number of output buses", [] (StereoCall<>& c) { c.data.numOutputs = -1; } },
        { "input buses counted but missing", [] (StereoCall<>& c) { c.data.numInputs = 1; c.data.inputs = nullptr; } },
        { "output buses counted but missing", [] (StereoCall<>& c) { c.data.numOutputs = 1; c.data.outputs = nullptr; } },
        { "an input bus of a negative number of channels", [] (StereoCall<>& c) { c.input.numChannels = -1; } },
        { "an output bus of a negative number of channels", [] (StereoCall<>& c) { c.output.numChannels = -2; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh effect per case keeps one case's refused call from carrying over into the next
        // case's checks.
        RawHostedEffect effect (*module.factory, 2, Vst::kSample32, rate, blockSize);
        ASSERT_TRUE (effect.ready);

        StereoCall<> spoilt;
        c.spoil (spoilt);
        EXPECT_EQ (effect.processData (spoilt.data), kInvalidArgument);
        expectCallStayedInChannels (spoilt.ins, spoilt.outs, false);

        // The same effect must then take an ordinary call. `untouched()` being false shows the
        // output channel was written, not merely left alone.
        StereoCall<> ordinary;
        EXPECT_EQ (effect.processData (ordinary.data), kResultOk);
        expectCallStayedInChannels (ordinary.ins, ordinary.outs, true);
        EXPECT_TRUE (ordinary.outputIsFinite());
        EXPECT_FALSE (ordinary.outs[0].untouched()) << "the effect no longer plays";
    }
}

TEST (Vst3ProcessCalls, ASetUpOfNoSamplesIsRefusedAndAnOrdinaryOneThenPlays)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();

    // Every largest block size tried is zero or below, from 0 down to `INT_MIN`.
    for (const auto largest : { 0, -1, -blockSize, INT_MIN })
    {
        SCOPED_TRACE ("a set-up of " + std::to_string (largest) + " samples at most");
        RawHostedEffect effect (*module.factory, 2, Vst::kSample32, rate, blockSize);
        ASSERT_TRUE (effect.ready);

        // The fields in order are process mode, sample size, largest samples per block and sample
        // rate.
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, largest, rate };
        EXPECT_EQ (effect.setupProcessing (setup), kInvalidArgument);

        // The refused set-up must leave the one made at construction in force, so an ordinary
        // block of `blockSize` samples still plays.
        StereoCall<> ordinary;
        EXPECT_EQ (effect.processData (ordinary.data), kResultOk);
        expectCallStayedInChannels (ordinary.ins, ordinary.outs, true);
        EXPECT_TRUE (ordinary.outputIsFinite());
    }
}

TEST (Vst3ProcessCalls, AMidiDataEventIsReadWithinItsBytesOrNotAtAll)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();

    // The event's bytes end right before a page no one may touch.
    const uint8 sysEx[] { 0x7e, 0x7f, 0x06, 0x01 };
    GuardedBuffer bytes (sysEx, sizeof (sysEx));

    // Only the first case fits the four bytes. The two huge sizes would run past the guarded page
    // if trusted, and the last names 16 bytes with no bytes at all.
    const struct
    {
        const char* name;
        const uint8* bytes;
        uint32 size;
    } cases[] {
        { "its own size", bytes.data, sizeof (sysEx) },
        { "a size past the largest message", bytes.data, 0x80000000u },
        { "a size of all ones", bytes.data, 0xffffffffu },
        { "no bytes at all", nullptr, 16 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RawHostedEffect effect (*module.factory, 2, Vst::kSample32, rate, blockSize);
        ASSERT_TRUE (effect.ready);

        Vst3ProcessInput::Events events;
        Vst::Event e {};
        e.type = Vst::Event::kDataEvent;
        e.data.type = Vst::DataEvent::kMidiSysEx;
        e.data.bytes = c.bytes;
        e.data.size = c.size;
        // Each call carries exactly one SysEx data event, at the block's start since `e` is
        // zeroed.
        events.addEvent (e);

        StereoCall<> withEvent;
        withEvent.data.inputEvents = &events;
        // Every case expects `kResultOk`: an event that does not fit is skipped, not a reason to
        // fail the whole call, and the audio must stay finite.
        EXPECT_EQ (effect.processData (withEvent.data), kResultOk);
        expectCallStayedInChannels (withEvent.ins, withEvent.outs, true);
        EXPECT_TRUE (withEvent.outputIsFinite());
    }
}

namespace
{
    /** An effect set up for one sample size gets a call of the other, then an ordinary one. */
    template <typename SetUp, typename Other>
    void checkCallOfOtherSampleSize (IPluginFactory& factory)
    {
        // `SetUp` fixes the set-up's sample size, while the call below is made of `Other` samples,
        // so the two always disagree.
        RawHostedEffect effect (factory, 2, std::is_same_v<SetUp, float> ? Vst::kSample32 : Vst::kSample64, rate, blockSize);
        ASSERT_TRUE (effect.ready);

        StereoCall<Other> other;
        // The mismatched call is refused, and its channels are checked the same way as a refused
        // call in the first test.
        EXPECT_EQ (effect.processData (other.data), kInvalidArgument);
        expectCallStayedInChannels (other.ins, other.outs, false);

        // An ordinary call of the set-up's own size on the same effect must still play.
        StereoCall<SetUp> ordinary;
        EXPECT_EQ (effect.processData (ordinary.data), kResultOk);
        expectCallStayedInChannels (ordinary.ins, ordinary.outs, true);
        EXPECT_FALSE (ordinary.outs[0].untouched()) << "the effect no longer plays";
    }
}

TEST (Vst3ProcessCalls, ACallOfAnotherSampleSizeThanTheSetUpsIsRefusedAndChangesNothing)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();

    // Set up for 64-bit samples, a call of 32-bit ones: read as the set-up's, its buffers would
    // be read and written for twice their length. And the other way round.
    checkCallOfOtherSampleSize<double, float> (*module.factory);
    // The reverse direction: a 32-bit set-up handed 64-bit buffers, which read as 32-bit samples
    // would be half-read.
    checkCallOfOtherSampleSize<float, double> (*module.factory);
}
