// What an AAX host hands the built module's audio path, as a host that gets it wrong would:
// block lengths from one sample to sixteen times the largest the module prepares for, none
// and negative ones, with guard zones around the host's buffers; and automation values that
// are not numbers, infinite or outside 0 to 1, for every control, through each road a value
// takes into the effect.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <utility>

#include "AaxEffectHost.h"
#include "support/GuardedBuffer.h"
#include "support/GuardedChannel.h"
#include "support/OddAutomationValues.h"
#include "support/Signals.h"

namespace
{
constexpr double rate = AaxEffectHost::sampleRate;

/** The largest block the wrapper prepares the plug-in for before the first block. */
constexpr int32_t prepared = 1024;

/** The module loaded, started and registered, with host objects for its effects. */
class AaxProcessInput  : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module = std::make_unique<ScriptedAax::LoadedModule> (VELLOMARIC_AAX_BINARY);
        ASSERT_EQ (module->Startup (services.root.Unknown()), 0);

        IACFUnknown* pluginDefinition = nullptr;
        ASSERT_EQ (module->RegisterPlugin (registration.Definition(), &pluginDefinition), 0);
        ASSERT_FALSE (registration.description.components.empty());
    }

    void TearDown() override
    {
        EXPECT_EQ (module->Shutdown (nullptr), 0);
        module.reset();
    }

    /** An effect attached to a host object of its own, with a stereo context reset by it. */
    struct Instance
    {
        Instance (AaxProcessInput& test, const std::string& name)
            : effectHost (test.host, name),
              effect (test.registration.description.procedures.at (0)),
              context (test.registration.description.components.back(), effectHost, prepared)
        {
            attached = effect.IsValid() && effect.Call (AaxHostSide::EffectEntry::attachToHost, effectHost.Unknown()) == 0;

            if (attached)
                context.Reset (effect);
        }

        ~Instance()
        {
            if (effect.IsValid())
                effect.Call (AaxHostSide::EffectEntry::uninitialize);
        }

        AaxEffectHost effectHost;
        AaxEffect effect;
        AaxContext context;
        bool attached = false;
    };

    ScriptedAax::ServicesHost services;
    ScriptedAax::RegistrationHost registration;
    ScriptedAax::Host host;
    std::unique_ptr<ScriptedAax::LoadedModule> module;
};

//==============================================================================
struct Played
{
    std::vector<double> left, right;
};

/** Plays blocks of the given lengths through the instance, each over buffers of that length
    between guard zones, the input taken on from where the last block left it. A block with no
    samples gets buffers of the prepared length, which it must leave as they are. */
Played playBlocks (AaxContext& context, const std::vector<int32_t>& lengths, const std::vector<double>& input)
{
    Played played;
    size_t position = 0;

    for (const auto length : lengths)
    {
        SCOPED_TRACE ("a block of " + std::to_string (length) + " samples");
        const auto numSamples = static_cast<size_t> (std::max (length, 0));
        std::vector<GuardedChannel<float>> ins, outs;

        for (int channel = 0; channel < 2; ++channel)
        {
            ins.emplace_back (numSamples > 0 ? numSamples : static_cast<size_t> (prepared));
            outs.emplace_back (numSamples > 0 ? numSamples : static_cast<size_t> (prepared));

            for (size_t i = 0; i < numSamples; ++i)
                ins.back().data()[i] = static_cast<float> (input[position + i]);
        }

        float* const inputs[2] { ins[0].data(), ins[1].data() };
        float* const outputs[2] { outs[0].data(), outs[1].data() };
        context.UseBuffers (inputs, outputs, length);
        context.Process();

        expectCallStayedInChannels (ins, outs, numSamples > 0);

        played.left.insert (played.left.end(), outs[0].data(), outs[0].data() + numSamples);
        played.right.insert (played.right.end(), outs[1].data(), outs[1].data() + numSamples);
        position += numSamples;
    }

    return played;
}

TEST_F (AaxProcessInput, EveryBlockLengthStaysInTheHostsBuffersAndLongBlocksPlayAsPreparedOnes)
{
    // Each odd block is followed by an ordinary one.
    const std::vector<int32_t> lengths { prepared, 1, prepared, 16 * prepared, prepared, 16 * prepared + 37, prepared,
                                         0, prepared, -1, prepared, -prepared, prepared, INT_MIN, prepared };

    // The same samples in blocks of at most the prepared length; negative ones send nothing.
    std::vector<int32_t> preparedLengths;
    int32_t total = 0;

    for (const auto length : lengths)
    {
        if (length == 0)
            preparedLengths.push_back (0);

        for (int32_t start = 0; start < length; start += prepared)
            preparedLengths.push_back (std::min (prepared, length - start));

        total += std::max (length, 0);
    }

    const auto input = signals::sine (40.0, 0.5, rate, total);

    Instance reference (*this, "reference host");
    ASSERT_TRUE (reference.attached);
    const auto expected = playBlocks (reference.context, preparedLengths, input);

    Instance instance (*this, "host");
    ASSERT_TRUE (instance.attached);
    const auto played = playBlocks (instance.context, lengths, input);

    EXPECT_GT (signals::rms (expected.left.data(), static_cast<int> (expected.left.size())), 0.1);

    for (const auto& [name, got, wanted] : { std::tuple { "left", &played.left, &expected.left },
                                             std::tuple { "right", &played.right, &expected.right } })
    {
        const auto at = signals::firstDifference (*got, *wanted);
        EXPECT_EQ (at, -1) << "the " << name << " output differs from blocks of the prepared length at sample " << at;
    }
}
//==============================================================================
/** A copy of an 'elck' chunk's data with the entry of the given parameter holding the value:
    the entry's tag, "d_" or "f_", and identifier, zero-padded to four bytes from the data's
    start, then the value, most significant byte first. */
std::vector<uint8_t> WithEntryValue (const AaxHostSide::Chunk& chunk, const std::string& id, double value)
{
    std::vector<uint8_t> data (chunk.Data(), chunk.Data() + chunk.Size());
    const std::string bytes (data.begin(), data.end());

    for (const auto* tag : { "d_", "f_" })
    {
        const auto entry = bytes.find (std::string (tag) + id + '\0');

        if (entry == std::string::npos)
            continue;

        const auto valueAt = (entry + std::strlen (tag) + id.size() + 1 + 3) / 4 * 4;
        const auto isDouble = tag[0] == 'd';
        uint64_t bits = 0;

        if (isDouble)
        {
            std::memcpy (&bits, &value, sizeof value);
        }
        else
        {
            const auto single = static_cast<float> (value);
            uint32_t singleBits = 0;
            std::memcpy (&singleBits, &single, sizeof single);
            bits = singleBits;
        }

        const size_t width = isDouble ? 8 : 4;

        for (size_t i = 0; i < width; ++i)
            data.at (valueAt + i) = static_cast<uint8_t> (bits >> (8 * (width - 1 - i)));

        return data;
    }

    ADD_FAILURE() << id << " has no number entry in the chunk";
    return data;
}

/** Plays blocks of a low tone; true when every output sample is finite. */
bool PlaysFinite (AaxContext& context, int numBlocks)
{
    const auto input = signals::sine (40.0, 0.5, rate, prepared);
    bool finite = true;

    for (int block = 0; block < numBlocks; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (size_t i = 0; i < static_cast<size_t> (prepared); ++i)
                context.inputs[channel][i] = static_cast<float> (input[i]);

        context.Process();

        for (const auto& output : context.outputs)
            for (const auto sample : output)
                finite = finite && std::isfinite (sample);
    }

    return finite;
}

TEST_F (AaxProcessInput, OddAutomationValuesKeepTheOutputFiniteAndANanChangesNothing)
{
    // The roads a value takes into the effect: the host's setting of it (which the plug-in
    // asks the host for, and the host answers with the update), the host's update alone,
    // a controls chunk holding it; and, for a value that is not a number, the host's moving
    // of a value by it.
    enum class Road { set, update, chunk, moveBy };
    const std::pair<Road, const char*> roads[] { { Road::set, "set" }, { Road::update, "update" }, { Road::chunk, "'elck' chunk" },
                                                 { Road::moveBy, "move by" } };

    for (const auto& [road, roadName] : roads)
    {
        for (const auto& control : oddAutomation::controls)
        {
            for (const auto& odd : oddAutomation::values)
            {
                if (road == Road::moveBy && ! std::isnan (odd.shown))
                    continue;

                SCOPED_TRACE (std::string (control.id) + " given " + odd.name + " by " + roadName);
                Instance instance (*this, "host");
                ASSERT_TRUE (instance.attached);
                auto& effect = instance.effect;

                effect.Automate (instance.effectHost, control.id, control.start);
                ASSERT_NEAR (effect.Value (control.id), control.start, 1.0e-6);
                EXPECT_TRUE (PlaysFinite (instance.context, 2));
                instance.effectHost.published.clear();

                switch (road)
                {
                    case Road::set:
                        effect.Automate (instance.effectHost, control.id, odd.value);
                        break;

                    case Road::update:
                        effect.Call (AaxHostSide::EffectEntry::updateNormalized, control.id, odd.value, int32_t { 0 });
                        effect.Call (AaxHostSide::EffectEntry::flushPackets);
                        break;

                    case Road::moveBy:
                        effect.Call (AaxHostSide::EffectEntry::setNormalizedRelative, control.id, odd.value);
                        effect.AnswerRequests (instance.effectHost);
                        break;

                    case Road::chunk:
                    {
                        const auto id = AaxHostSide::FourCharacters ("elck");
                        AaxHostSide::Chunk chunk (id, WithEntryValue (effect.ReadChunk (id), control.id, odd.value));
                        EXPECT_EQ (effect.Call (AaxHostSide::EffectEntry::setChunk, id, chunk.Record()), 0);
                        effect.AnswerRequests (instance.effectHost);
                        break;
                    }
                }

                EXPECT_TRUE (PlaysFinite (instance.context, 20)) << "the output is not finite";

                const auto keeps = std::isnan (odd.shown);
                EXPECT_NEAR (effect.Value (control.id), keeps ? control.start : odd.shown, 1.0e-6);

                for (const auto& published : instance.effectHost.published)
                {
                    if (keeps && published.id == control.id)
                    {
                        EXPECT_NEAR (published.value, control.start, 1.0e-6) << "the plug-in told the host of another value";
                    }
                }
            }
        }
    }
}
//==============================================================================
TEST_F (AaxProcessInput, AMidiPacketIsReadWithinItsFourBytes)
{
    Instance instance (*this, "host");
    ASSERT_TRUE (instance.attached);

    // The host's one packet ends right before a page no one may touch. Its length says more
    // than the four bytes a packet holds, the first of them starting a system message that
    // would run on until its end byte.
    for (const auto length : { 5u, 1000u, 0xffffffffu })
    {
        SCOPED_TRACE ("a packet of length " + std::to_string (length));
        GuardedBuffer storage (sizeof (ScriptedAax::MidiPacket));
        auto* packet = new (storage.data) ScriptedAax::MidiPacket();
        packet->length = length;
        packet->data[0] = 0xf0;
        packet->data[1] = packet->data[2] = packet->data[3] = 0x01;

        instance.context.midi.hostPackets = packet;
        instance.context.midi.numHostPackets = 1;
        EXPECT_TRUE (PlaysFinite (instance.context, 1));
        instance.context.midi.hostPackets = nullptr;
    }

    // Ordinary packets still pick the key: D.
    ScriptedAax::MidiPacket noteOn;
    noteOn.length = 3;
    noteOn.data[0] = 0x90;
    noteOn.data[1] = 38;
    noteOn.data[2] = 100;
    instance.context.midi.messages = { noteOn };
    EXPECT_TRUE (PlaysFinite (instance.context, 1));
    EXPECT_NEAR (instance.effect.Value ("vmKey"), 2.0 / 11.0, 0.0005);
}
} // namespace
