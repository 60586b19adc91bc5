/*
 * Tests the processor's public contract: the bus layouts it accepts, its identity and flags, its
 * five parameters and their defaults, the Key value-to-index mapping, the thousandth grid of float
 * parameters and its single fixed program. Each test builds its own processor, so no state carries
 * from one test to the next.
 */
#include "VellomaricAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
    using Set = juce::AudioChannelSet;

    // Builds a layout of exactly one input and one output bus, the main buses whose pairing the
    // layout check looks at.
    juce::AudioProcessor::BusesLayout layout (const Set& in, const Set& out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    }
}

TEST (VellomaricAudioProcessor, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    const VellomaricAudioProcessor processor;

    // Only matching mono or stereo pairs pass; mismatched widths, a disabled input and
    // multichannel sets are all refused. The name is streamed into any failure message.
    const struct { const char* name; juce::AudioProcessor::BusesLayout layout; bool accepted; } cases[] = {
        { "stereo to stereo", layout (Set::stereo(), Set::stereo()), true },
        { "mono to mono", layout (Set::mono(), Set::mono()), true },
        { "mono to stereo", layout (Set::mono(), Set::stereo()), false },
        { "stereo to mono", layout (Set::stereo(), Set::mono()), false },
        { "5.1 to 5.1", layout (Set::create5point1(), Set::create5point1()), false },
        { "disabled input to stereo", layout (Set::disabled(), Set::stereo()), false },
        { "quadraphonic to quadraphonic", layout (Set::quadraphonic(), Set::quadraphonic()), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.accepted) << c.name;
}

TEST (VellomaricAudioProcessor, PublishesItsIdentityAndFiveParameters)
{
    VellomaricAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Vellomaric");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.supportsDoublePrecisionProcessing());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);

    const struct { const char* id; const char* name; float defaultValue; } expected[] = {
        { "vmEnable", "Enable", 1.0f }, { "vmLevel", "Level", 0.5f }, { "vmDrive", "Drive", 0.0f },
        { "vmHPF", "HPF", 0.0f }, { "vmKey", "Key", 0.8f },
    };

    const auto& parameters = processor.getParameters();
    // ASSERT stops the test here so the loop below never indexes past a shorter parameter list.
    ASSERT_EQ (parameters.size(), 5);

    for (int i = 0; i < 5; ++i)
    {
        // A null result means the parameter is not ranged; the ASSERT stops before it is
        // dereferenced.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), expected[i].id);
        EXPECT_EQ (p->getName (100), expected[i].name);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        // The value is normalised to 0..1, so it is converted back to the parameter's own range
        // before being compared with the plain default, for both the current and the default
        // value.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getValue()), expected[i].defaultValue) << expected[i].id;
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), expected[i].defaultValue) << expected[i].id;
    }

    EXPECT_TRUE (processor.enableParameter->get());
    // The default 0.8 maps to index 9: 0.8 × 11 = 8.8, which rounds to 9.
    EXPECT_EQ (VellomaricAudioProcessor::keyValueToIndex (processor.keyParameter->get()), 9);
    EXPECT_EQ (processor.meterLevel.load(), 0.0f);
    EXPECT_FALSE (processor.introShown);
}

TEST (VellomaricAudioProcessor, KeyValuesMapToIndicesRoundingHalvesToEven)
{
    // Indices come from value × 11 rounded half to even: 0.045 gives 0.495 and so 0, while 0.046
    // gives 0.506 and so 1.
    const struct { double value; int index; } cases[] = {
        { 0.0, 0 }, { 0.8, 9 }, { 1.0, 11 }, { 0.5, 6 },   // 5.5 goes to the even 6
        { 0.818, 9 }, { 0.091, 1 }, { 0.045, 0 }, { 0.046, 1 },
        { -0.1, -1 }, { 1.2, 13 },                           // not clamped
    };

    for (const auto& c : cases)
        EXPECT_EQ (VellomaricAudioProcessor::keyValueToIndex (c.value), c.index) << c.value;

    // Every index survives a round trip through its value and back.
    for (int index = 0; index < 12; ++index)
        EXPECT_EQ (VellomaricAudioProcessor::keyValueToIndex (VellomaricAudioProcessor::keyIndexToValue (index)), index);
}

TEST (VellomaricAudioProcessor, FloatParametersSnapToTheThousandthGrid)
{
    VellomaricAudioProcessor processor;

    // Assignments are clamped to 0..1 and rounded to thousandths: 0.9996 becomes 1.0, and 9/11 =
    // 0.81818 becomes 0.818. The 1e-6 tolerance absorbs float representation.
    const struct { float assigned, stored; } cases[] = {
        { 1.5f, 1.0f }, { 0.12345f, 0.123f }, { -3.0f, 0.0f }, { 0.9996f, 1.0f }, { 9.0f / 11.0f, 0.818f },
    };

    for (const auto& c : cases)
    {
        *processor.levelParameter = c.assigned;
        EXPECT_NEAR (processor.levelParameter->get(), c.stored, 1e-6f) << c.assigned;
    }

    // The last value assigned is 0.818; hosts see it with two decimals.
    EXPECT_EQ (processor.levelParameter->getCurrentValueAsText(), "0.82");
}

TEST (VellomaricAudioProcessor, HasOneProgramNamedDefaultThatCannotBeChanged)
{
    VellomaricAudioProcessor processor;

    EXPECT_EQ (processor.getNumPrograms(), 1);
    // An out-of-range program index leaves program 0 current.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Renaming is ignored; the check below shows the name is unchanged.
    processor.changeProgramName (0, "Renamed");

    // A VST3 host's validator refuses a program without a name; there is no other program.
    EXPECT_EQ (processor.getProgramName (0), "Default");

    // Any index but 0, negative ones included, yields an empty name.
    for (const auto index : { 1, -1, 3 })
        EXPECT_TRUE (processor.getProgramName (index).isEmpty()) << index;
}
