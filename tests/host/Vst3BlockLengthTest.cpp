// A host of our own sends the built module process calls of every length, whatever it agreed
// in the processing set-up: one sample, the agreed length, sixteen times it and more, none,
// and a negative count, each followed by an ordinary block. Guard zones around the host's
// buffers show a write outside them; a second effect, sent the same samples in calls of at
// most the agreed length, shows what each call should have given.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include "support/GuardedChannel.h"
#include "support/RawHostedVst3Effect.h"
#include "support/Signals.h"
#include "support/Vst3Module.h"
#include "support/Vst3ProcessInput.h"

#include <algorithm>
#include <climits>
#include <tuple>
#include <type_traits>

using namespace Steinberg;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int32 agreed = 256;

    struct Call
    {
        int32 length;
        int32 noteAt = -1;        // a note-on for D at this sample of the call
        double level = -1.0;      // a Level change with the call
    };

    struct Played
    {
        std::vector<double> left, right;
        std::vector<tresult> results;
    };

    /** Plays the calls through the effect, each as one call of its length over buffers of that
        length between guard zones, the input taken on from where the last call left it. A call
        with no samples gets buffers of the agreed length, which it must leave as they are. */
    template <typename Sample>
    Played playCalls (RawHostedEffect& effect, const std::vector<Call>& calls, const std::vector<double>& input)
    {
        const auto levelId = effect.parameterId (u"Level");
        Played played;
        size_t position = 0;

        for (const auto& call : calls)
        {
            SCOPED_TRACE ("a call of " + std::to_string (call.length) + " samples");
            const auto length = (size_t) std::max (call.length, 0);
            const auto bufferLength = length > 0 ? length : (size_t) agreed;
            std::vector<GuardedChannel<Sample>> ins, outs;

            for (int channel = 0; channel < 2; ++channel)
            {
                ins.emplace_back (bufferLength);
                outs.emplace_back (bufferLength);

                for (size_t i = 0; i < length; ++i)
                    ins.back().data()[i] = (Sample) input[position + i];
            }

            std::vector<Sample*> inputs { ins[0].data(), ins[1].data() }, outputs { outs[0].data(), outs[1].data() };
            Vst3ProcessInput::ParameterChanges changes;
            Vst3ProcessInput::Events events;

            if (call.level >= 0.0)
                changes.set (levelId, call.level);

            if (call.noteAt >= 0)
                events.noteOn (call.noteAt, 38);

            played.results.push_back (effect.process (inputs, outputs, call.length, &changes, &events));

            expectCallStayedInChannels (ins, outs, length > 0);

            played.left.insert (played.left.end(), outs[0].data(), outs[0].data() + length);
            played.right.insert (played.right.end(), outs[1].data(), outs[1].data() + length);
            position += length;
        }

        return played;
    }

    /** The same calls as a host that keeps to the agreed length sends them: a longer one as
        calls of the agreed length and a last, shorter one, its note in the call that holds
        its sample and its change with the first; a call of a negative length not at all. */
    std::vector<Call> inAgreedLengths (const std::vector<Call>& calls)
    {
        std::vector<Call> result;

        for (const auto& call : calls)
        {
            if (call.length < 0)
                continue;

            if (call.length == 0)
                result.push_back (call);

            for (int32 start = 0; start < call.length; start += agreed)
            {
                Call piece { std::min (agreed, call.length - start) };

                if (start == 0)
                    piece.level = call.level;

                if (call.noteAt >= start && call.noteAt < start + piece.length)
                    piece.noteAt = call.noteAt - start;

                result.push_back (piece);
            }
        }

        return result;
    }

    template <typename Sample>
    void checkBlockLengths()
    {
        // Each odd call is followed by an ordinary one; the long ones carry a note for D and a
        // Level change, which must act as they would in calls of the agreed length.
        const std::vector<Call> calls {
            { agreed }, { 1 }, { agreed },
            { agreed }, { agreed },
            { 16 * agreed, 3000, 0.9 }, { agreed },
            { 16 * agreed + 37, 4100 }, { agreed },
            { 0 }, { agreed },
            { -1 }, { agreed },
            { -agreed, 10, 0.1 }, { agreed },
            { INT_MIN }, { agreed },
        };

        const auto agreedCalls = inAgreedLengths (calls);
        int64_t totalLength = 0;

        for (const auto& call : agreedCalls)
            totalLength += call.length;

        const auto input = signals::sine (40.0, 0.5, rate, (int) totalLength);
        const auto sampleSize = std::is_same_v<Sample, float> ? Vst::kSample32 : Vst::kSample64;

        Vst3Module module;
        ASSERT_NE (module.factory, nullptr) << Vst3Module::loadError();

        RawHostedEffect reference (*module.factory, 2, sampleSize, rate, agreed);
        ASSERT_TRUE (reference.ready);
        ASSERT_NE (reference.connectController (*module.factory), nullptr);
        const auto expected = playCalls<Sample> (reference, agreedCalls, input);

        RawHostedEffect effect (*module.factory, 2, sampleSize, rate, agreed);
        ASSERT_TRUE (effect.ready);
        ASSERT_NE (effect.connectController (*module.factory), nullptr);
        const auto played = playCalls<Sample> (effect, calls, input);

        for (size_t i = 0; i < calls.size(); ++i)
        {
            if (calls[i].length < 0)
                EXPECT_EQ (played.results[i], kInvalidArgument) << "a call of " << calls[i].length << " samples is refused";
            else
                EXPECT_EQ (played.results[i], kResultOk) << "a call of " << calls[i].length << " samples is processed";
        }

        // The module does more than pass the input through, so the match below means something.
        EXPECT_GT (signals::rms (expected.left.data(), (int) expected.left.size()), 0.1);

        for (const auto& [name, got, wanted] : { std::tuple { "left", &played.left, &expected.left },
                                                 std::tuple { "right", &played.right, &expected.right } })
        {
            const auto at = signals::firstDifference (*got, *wanted);
            EXPECT_EQ (at, -1) << "the " << name << " output differs from calls of the agreed length at sample " << at;
        }
    }
}

TEST (Vst3BlockLengths, EveryLengthStaysInTheHostsBuffersAndLongBlocksPlayAsAgreedOnesIn32Bit)
{
    checkBlockLengths<float>();
}

TEST (Vst3BlockLengths, EveryLengthStaysInTheHostsBuffersAndLongBlocksPlayAsAgreedOnesIn64Bit)
{
    checkBlockLengths<double>();
}
