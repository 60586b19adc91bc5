/*
 * Tests AAX_CParameter<float> built over a linear 0-to-1 taper and a three-decimal number display.
 * Tests create parameters with makeParameter and read them back with valueOf. AutomatedParameter
 * wires a parameter to an AAX_VAutomationDelegate over a scripted host object. That object logs
 * each numbered call with its arguments, so tests compare the exact sequence that reached the
 * host. Without a delegate, setters change the value at once. With one, changes become requests
 * (#5) between #7 and #8, and the stored value follows CommitNormalized, which publishes through
 * #6.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <AAX_CLinearTaperDelegate.h>
#include <AAX_CNumberDisplayDelegate.h>
#include <AAX_CParameter.h>
#include <AAX_VAutomationDelegate.h>

#include "HostString.h"
#include "RecordingHostServices.h"
#include "support/ScriptedAaxHost.h"

namespace
{
using Taper = AAX_CLinearTaperDelegate<float, 0>;
using Display = AAX_CNumberDisplayDelegate<float, 3, 0>;

// With the defaults this builds "vmLevel", named "Level", at 0.5 over 0 to 1. The trailing true
// makes it automatable, as the first test checks.
std::unique_ptr<AAX_CParameter<float>> makeParameter (const char* identifier = "vmLevel",
                                                      float defaultValue = 0.5f,
                                                      const Taper& taper = Taper (0.0f, 1.0f),
                                                      const char* name = "Level")
{
    return std::make_unique<AAX_CParameter<float>> (identifier, AAX_CString (name), defaultValue, taper, Display(), true);
}

// The value starts as NaN so a failed read cannot pass for a stale number, and the read's own
// success is checked as well.
float valueOf (const AAX_IParameter& parameter)
{
    float value = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (parameter.ReadAsFloat (&value));
    return value;
}

/** A parameter attached to the host's automation through the library's proxy over a
    scripted host, whose log shows what reached the host.
*/
struct AutomatedParameter
{
    // The scripted object answers operations 3 through 8 with 0. The log then shows each as
    // "automation #N(arguments)". In the tests, #3 and #4 enrol and withdraw, #5 requests a
    // position, #6 publishes one, and #7 and #8 bracket a request.
    AutomatedParameter (float defaultValue = 0.5f)
    {
        object.Grant (AAX::GuidFromText ("9D5E3D3D-42DC-5EFA-2217-EEE2E8E53E2E"), "automation")
            .Answer<3, const char*> (0)
            .Answer<4, const char*> (0)
            .Answer<5, const char*, double> (0)
            .Answer<6, const char*, double> (0)
            .Answer<7, const char*> (0)
            .Answer<8, const char*> (0);

        delegate = std::make_unique<AAX_VAutomationDelegate> (object.Unknown());
        parameter = makeParameter ("vmLevel", defaultValue);
        parameter->AssignAutomationDelegate (delegate.get());
        // Assigning the delegate above already enrolled the parameter; clearing the log leaves
        // each test only its own calls.
        host.log.Clear();
    }

    // Returns the log and empties it; later checks rely on this, and a bare call is used to
    // discard calls a test does not check.
    std::vector<std::string> Calls()   { return host.log.Take(); }

    // Members are built in this order and destroyed in reverse. So the parameter is destroyed
    // first, while its delegate and the host still exist to receive the withdrawal (#4).
    ScriptedAax::Host host;
    ScriptedAax::Object& object = host.AddObject ("host");
    std::unique_ptr<AAX_VAutomationDelegate> delegate;
    std::unique_ptr<AAX_CParameter<float>> parameter;
};

using Texts = std::vector<std::string>;

//==============================================================================
TEST (AAX_CParameter, ANewParameterHoldsItsDefaultWithContinuousKindAnd128Steps)
{
    // GetType 1 and 128 steps are what a new parameter reports. With no abbreviations,
    // AbbreviationWithin gives the whole name even for a limit of 1.
    auto parameter = makeParameter ("vmDrive", 0.25f);

    EXPECT_STREQ (parameter->Identifier(), "vmDrive");
    EXPECT_EQ (parameter->Name(), "Level");
    EXPECT_TRUE (parameter->Automatable());
    EXPECT_EQ (parameter->GetType(), 1);
    EXPECT_EQ (parameter->GetNumberOfSteps(), 128u);
    EXPECT_EQ (parameter->OrientationFlags(), 0);
    EXPECT_EQ (valueOf (*parameter), 0.25f);
    EXPECT_EQ (parameter->Normalized(), 0.25);
    EXPECT_EQ (parameter->GetNormalizedDefaultValue(), 0.25);
    EXPECT_EQ (parameter->AbbreviationWithin (1), "Level");
}

TEST (AAX_CParameter, ADefaultOutsideTheRangeIsConstrainedInTheValueOnly)
{
    // 1.5 is outside 0 to 1: the value and the normalized default both become 1.0, and
    // ResetToDefault later restores 1.0.
    auto parameter = makeParameter ("vmLevel", 1.5f);

    EXPECT_EQ (valueOf (*parameter), 1.0f);
    EXPECT_EQ (parameter->GetNormalizedDefaultValue(), 1.0);

    parameter->SetValueWithFloat (0.25f);
    parameter->ResetToDefault();
    EXPECT_EQ (valueOf (*parameter), 1.0f);

    // Assigning a default constrains it and leaves the current value alone.
    parameter->SetValueWithFloat (0.25f);
    // A normalized default of -2.0 is constrained to 0.0.
    parameter->SetNormalizedDefaultValue (-2.0);
    EXPECT_EQ (parameter->GetNormalizedDefaultValue(), 0.0);
    EXPECT_EQ (valueOf (*parameter), 0.25f);
}

TEST (AAX_CParameter, IdentifiersAreCutTo31CharactersWithOneAssertionReport)
{
    struct Row { size_t length; size_t kept; size_t reports; };
    // Each row gives an identifier length, the length kept and the number of assertion reports. 0
    // and 31 are kept whole without a report, while 32 and 40 are cut to 31 with exactly one
    // report.
    const Row rows[] = { { 0, 0, 0 }, { 31, 31, 0 }, { 32, 31, 1 }, { 40, 31, 1 } };

    for (const auto& row : rows)
    {
        // A fresh recorder for each row, so each row counts only the reports from its own
        // construction.
        RecordingHostServices services;
        std::string identifier;

        // Cycles through the letters a to z, so every cut can be compared against a prefix of the
        // same string.
        for (size_t i = 0; i < row.length; ++i)
            identifier += static_cast<char> ('a' + i % 26);

        auto parameter = makeParameter (identifier.c_str());
        // The duplicated value carries the same cut identifier as the parameter.
        std::unique_ptr<AAX_IParameterValue> snapshot (parameter->DuplicateValue());

        EXPECT_EQ (std::string (parameter->Identifier()), identifier.substr (0, row.kept)) << row.length;
        EXPECT_EQ (std::string (snapshot->Identifier()), identifier.substr (0, row.kept)) << row.length;
        EXPECT_EQ (services.assertions, Texts (row.reports, "Interfaces\\AAX_CParameter:194:len < eParemeterDefaultMaxIdentifierSize:1"))
            << row.length;
    }

    // Without host services the identifier is cut all the same.
    EXPECT_EQ (std::string (makeParameter (std::string (40, 'k').c_str())->Identifier()), std::string (31, 'k'));
}

//==============================================================================
TEST (AAX_CParameter, TheDelegateIsEnrolledWithdrawnAndReenrolled)
{
    AutomatedParameter automated;
    auto& parameter = *automated.parameter;

    // Assigning the delegate already held still goes through a full withdrawal (#4) and a new
    // enrolment (#3), in that order.
    parameter.AssignAutomationDelegate (automated.delegate.get());
    EXPECT_EQ (automated.Calls(), (Texts { "automation #4(vmLevel)", "automation #3(vmLevel)" }));

    // A null delegate only withdraws.
    parameter.AssignAutomationDelegate (nullptr);
    EXPECT_EQ (automated.Calls(), (Texts { "automation #4(vmLevel)" }));

    // Without a delegate nothing reaches the host, and the value changes at once.
    parameter.BeginGesture();
    parameter.SetValueWithFloat (0.75f);
    parameter.EndGesture();
    EXPECT_EQ (automated.Calls(), Texts {});
    EXPECT_EQ (valueOf (parameter), 0.75f);

    parameter.AssignAutomationDelegate (automated.delegate.get());
    automated.Calls();

    // Destroying the parameter while enrolled withdraws it from the host.
    automated.parameter.reset();
    EXPECT_EQ (automated.Calls(), (Texts { "automation #4(vmLevel)" }));
}

TEST (AAX_CParameter, WithADelegateChangesAreRequestedInsideAGestureAndWaitForTheHost)
{
    // Each row changes the value by a different path and names the position expected in the
    // request. For example, SetValueWithFloat(2.0) asks for 1 after constraining,
    // AssignStepIndex(127) asks for 127/127 = 1, and ResetToDefault asks for the 0.5 default.
    struct Row { const char* name; std::function<void (AAX_CParameter<float>&)> change; const char* requested; };
    const Row rows[] = {
        { "AssignNormalized", [] (AAX_CParameter<float>& p) { p.AssignNormalized (0.25); }, "0.25" },
        { "SetValueWithFloat", [] (AAX_CParameter<float>& p) { EXPECT_TRUE (p.SetValueWithFloat (2.0f)); }, "1" },
        { "AssignFromText", [] (AAX_CParameter<float>& p) { EXPECT_TRUE (p.AssignFromText (AAX_CString ("0.75"))); }, "0.75" },
        { "WriteText", [] (AAX_CParameter<float>& p) { EXPECT_TRUE (p.WriteText (AAX_CString ("0.125"))); }, "0.125" },
        { "ResetToDefault", [] (AAX_CParameter<float>& p) { p.ResetToDefault(); }, "0.5" },
        { "AssignStepIndex", [] (AAX_CParameter<float>& p) { p.AssignStepIndex (127); }, "1" },
    };

    for (const auto& row : rows)
    {
        AutomatedParameter automated;
        // Committing 0.625 first makes the unchanged 0.625 after the change show that the request
        // stored nothing.
        automated.parameter->CommitNormalized (0.625);
        automated.Calls();

        row.change (*automated.parameter);

        EXPECT_EQ (automated.Calls(), (Texts { "automation #7(vmLevel)",
                                               std::string ("automation #5(vmLevel, ") + row.requested + ")",
                                               "automation #8(vmLevel)" })) << row.name;
        EXPECT_EQ (automated.parameter->Normalized(), 0.625) << row.name;
    }
}

TEST (AAX_CParameter, ACommitStoresTheConstrainedValueAndPublishesThePositionAsked)
{
    AutomatedParameter automated;
    auto& parameter = *automated.parameter;

    // The stored value is constrained to 1.0, but the host is told the 1.5 that was asked for.
    parameter.CommitNormalized (1.5);
    EXPECT_EQ (valueOf (parameter), 1.0f);
    EXPECT_EQ (automated.Calls(), (Texts { "automation #6(vmLevel, 1.5)" }));

    // The value already held: nothing stored, nothing published.
    parameter.CommitNormalized (1.0);
    // Both 1.0 and 2.0 constrain to the 1.0 already held, so neither stores nor publishes.
    parameter.CommitNormalized (2.0);
    EXPECT_EQ (automated.Calls(), Texts {});

    parameter.CommitNormalized (0.25);
    EXPECT_EQ (valueOf (parameter), 0.25f);
    EXPECT_EQ (automated.Calls(), (Texts { "automation #6(vmLevel, 0.25)" }));
}

TEST (AAX_CParameter, ReplacingTheDisplayOrTheTaperPublishesOnce)
{
    AutomatedParameter automated;
    auto& parameter = *automated.parameter;

    // Replacing the display publishes the current position once.
    parameter.ReplaceDisplay (Display());
    EXPECT_EQ (automated.Calls(), (Texts { "automation #6(vmLevel, 0.5)" }));

    // Same range, same position: published all the same.
    parameter.ReplaceTaper (Taper (0.0f, 1.0f), false);
    EXPECT_EQ (automated.Calls(), (Texts { "automation #6(vmLevel, 0.5)" }));

    // Keeping the real value asks the host; its answer is published even if unchanged.
    parameter.ReplaceTaper (Taper (0.0f, 2.0f), true);
    EXPECT_EQ (automated.Calls(), (Texts { "automation #7(vmLevel)", "automation #5(vmLevel, 0.25)", "automation #8(vmLevel)" }));
    parameter.CommitNormalized (0.25);
    EXPECT_EQ (automated.Calls(), (Texts { "automation #6(vmLevel, 0.25)" }));
}

TEST (AAX_CParameter, WithoutADelegateANewTaperKeepsThePositionOrTheRealValue)
{
    auto parameter = makeParameter ("vmHPF", 0.5f);

    // Keeping the position: 0.5 over 0 to 10 gives the real value 5.
    parameter->ReplaceTaper (Taper (0.0f, 10.0f), false);
    EXPECT_EQ (valueOf (*parameter), 5.0f);

    // Keeping the real value: 5 over 0 to 20 sits at position 0.25.
    parameter->ReplaceTaper (Taper (0.0f, 20.0f), true);
    EXPECT_EQ (valueOf (*parameter), 5.0f);
    EXPECT_EQ (parameter->Normalized(), 0.25);

    // A real value outside the new range is constrained.
    parameter->ReplaceTaper (Taper (0.0f, 1.0f), true);
    EXPECT_EQ (valueOf (*parameter), 1.0f);
}

//==============================================================================
TEST (AAX_CParameter, StepsDivideTheRangeIntoEqualWidths)
{
    auto parameter = makeParameter();

    struct AtStep { uint32_t step; double normalized; };
    // With 128 steps each step is 1/127 wide. Step 127 is position 1, and step 200 is clamped to
    // 1.
    for (const auto& row : { AtStep { 0, 0.0 }, AtStep { 127, 1.0 }, AtStep { 200, 1.0 } })
        EXPECT_EQ (parameter->NormalizedAtStep (row.step), row.normalized) << row.step;

    EXPECT_NEAR (parameter->NormalizedAtStep (64), 64.0 / 127.0, 1e-15);

    struct AtNormalized { double normalized; uint32_t step; };
    // Positions round to the nearest step: 0.25 × 127 = 31.75 gives 32, 0.5 × 127 = 63.5 gives 64,
    // and 0.75 × 127 = 95.25 gives 95. Positions below 0 give step 0 and those above 1 give step
    // 127, and NaN gives 0.
    for (const auto& row : { AtNormalized { -0.3, 0 }, AtNormalized { 0.25, 32 }, AtNormalized { 0.5, 64 },
                             AtNormalized { 0.75, 95 }, AtNormalized { 1.0, 127 }, AtNormalized { 1.2, 127 },
                             AtNormalized { std::nan (""), 0 } })
        EXPECT_EQ (parameter->StepAtNormalized (row.normalized), row.step) << row.normalized;

    parameter->AssignStepIndex (32);
    // The tolerance is loose because the value is held as a float.
    EXPECT_NEAR (parameter->Normalized(), 32.0 / 127.0, 1e-7);
    EXPECT_EQ (parameter->StepIndex(), 32u);
}

TEST (AAX_CParameter, FewerThanTwoStepsHaveNoArithmeticAndZeroStepsAreRefused)
{
    RecordingHostServices services;
    auto parameter = makeParameter();

    // Zero steps is refused with an assertion, and the count stays at 128.
    parameter->SetNumberOfSteps (0);
    EXPECT_EQ (parameter->GetNumberOfSteps(), 128u);
    EXPECT_EQ (services.assertions, Texts { "Interfaces\\AAX_CParameter:834:0 < numSteps:1" });

    // With one step, every step maps to position 0 and every position maps to step 0.
    // AssignStepIndex then leaves the value at 0.5.
    parameter->SetNumberOfSteps (1);
    EXPECT_EQ (parameter->NormalizedAtStep (5), 0.0);
    EXPECT_EQ (parameter->StepAtNormalized (0.9), 0u);

    parameter->AssignStepIndex (3);
    EXPECT_EQ (valueOf (*parameter), 0.5f);
}

//==============================================================================
TEST (AAX_CParameter, AbbreviationsPickTheLongestThatFits)
{
    auto parameter = makeParameter ("vmLevel", 0.5f, Taper (0.0f, 1.0f), "Level");
    parameter->AddShortenedName ("Lv");
    parameter->AddShortenedName ("Lvl");

    struct Row { int32_t maxChars; const char* expected; };
    // The longest candidate whose length is within the limit wins: "Level" for 5 or more, "Lvl"
    // for 3 or 4, "Lv" for 2. Below 2 nothing fits and the shortest is given, while a negative
    // limit gives the full name.
    for (const auto& row : { Row { 6, "Level" }, Row { 5, "Level" }, Row { 4, "Lvl" }, Row { 3, "Lvl" },
                             Row { 2, "Lv" }, Row { 1, "Lv" }, Row { 0, "Lv" }, Row { -1, "Level" } })
        EXPECT_EQ (parameter->AbbreviationWithin (row.maxChars), row.expected) << row.maxChars;

    // One abbreviation per length: a new one of the same length replaces the old.
    parameter->AddShortenedName ("LV");
    EXPECT_EQ (parameter->AbbreviationWithin (2), "LV");

    parameter->ClearAbbreviations();
    parameter->AddShortenedName ("Lvl");
    EXPECT_EQ (parameter->AbbreviationWithin (1), "Lvl");   // none fits: the shortest there is

    // With no abbreviations left, the full name is returned even though it is longer than the
    // limit.
    parameter->ClearAbbreviations();
    EXPECT_EQ (parameter->AbbreviationWithin (2), "Level");

    // Setting the name to itself keeps it intact.
    parameter->SetName (parameter->Name());
    EXPECT_EQ (parameter->Name(), "Level");
}

TEST (AAX_CParameter, TheCurrentValuesTextIsWholeWhileOtherTextsAreCut)
{
    auto parameter = makeParameter();
    AAX_CString text ("old");

    // The current value's text comes back whole at "0.500" despite the limit of 2.
    EXPECT_TRUE (parameter->ValueTextWithin (2, &text));
    EXPECT_EQ (text, "0.500");

    // A text for a given position is cut to the limit; "0." would end on the decimal point, so
    // only "0" is left.
    EXPECT_TRUE (parameter->TextFromNormalizedWithin (0.5, 2, &text));
    EXPECT_EQ (text, "0");

    EXPECT_TRUE (parameter->TextFromNormalized (0.25, &text));
    EXPECT_EQ (text, "0.250");

    HostString read ("old");
    EXPECT_TRUE (parameter->ReadAsText (&read));
    EXPECT_EQ (read.text, "0.500");
    EXPECT_FALSE (parameter->ReadAsText (nullptr));

    double normalized = -1.0;
    // Only the leading number is read, so " dB" is ignored. A failed parse leaves the output at
    // its earlier 0.75.
    EXPECT_TRUE (parameter->NormalizedFromText (AAX_CString ("0.75 dB"), &normalized));
    EXPECT_EQ (normalized, 0.75);
    EXPECT_FALSE (parameter->NormalizedFromText (AAX_CString ("loud"), &normalized));
    EXPECT_EQ (normalized, 0.75);

    // An empty text fails and the value stays at 0.5.
    EXPECT_FALSE (parameter->AssignFromText (AAX_CString ("")));
    EXPECT_EQ (valueOf (*parameter), 0.5f);
}

TEST (AAX_CParameter, ADownwardTaperWritesItsTextsButReportsThemAsFailed)
{
    // The taper runs downward from 10 to 0, so position 0.25 is 7.5.
    auto parameter = makeParameter ("vmHPF", 5.0f, Taper (10.0f, 0.0f));
    AAX_CString text;

    EXPECT_FALSE (parameter->TextFromNormalized (0.25, &text));
    EXPECT_EQ (text, "7.500");

    EXPECT_FALSE (parameter->TextFromNormalizedWithin (0.25, 3, &text));
    EXPECT_EQ (text, "7.5");
}

TEST (AAX_CParameter, OnlyFloatValuesAndTextsConvert)
{
    auto parameter = makeParameter ("vmLevel", 0.25f);

    // Only float conversions are supported. Every other kind returns false and leaves both the
    // value and the outputs untouched.
    EXPECT_FALSE (parameter->WriteBool (true));
    EXPECT_FALSE (parameter->WriteInt32 (1));
    EXPECT_FALSE (parameter->WriteDouble (0.75));
    EXPECT_EQ (valueOf (*parameter), 0.25f);

    bool flag = true;
    int32_t integer = 7;
    double number = 7.0;
    EXPECT_FALSE (parameter->ReadAsBool (&flag));
    EXPECT_FALSE (parameter->ReadAsInt32 (&integer));
    EXPECT_FALSE (parameter->ReadAsDouble (&number));
    EXPECT_FALSE (parameter->NormalizedFromBool (false, &number));
    EXPECT_FALSE (parameter->NormalizedFromInt32 (0, &number));
    EXPECT_FALSE (parameter->NormalizedFromDouble (0.0, &number));
    EXPECT_FALSE (parameter->BoolFromNormalized (0.0, &flag));
    EXPECT_FALSE (parameter->Int32FromNormalized (0.0, &integer));
    EXPECT_FALSE (parameter->DoubleFromNormalized (0.0, &number));
    EXPECT_TRUE (flag);
    EXPECT_EQ (integer, 7);
    EXPECT_EQ (number, 7.0);

    float real = 0.0f;
    EXPECT_TRUE (parameter->FloatFromNormalized (0.75, &real));
    EXPECT_EQ (real, 0.75f);
    // A real value of 2.0 is constrained before conversion, giving position 1.0.
    EXPECT_TRUE (parameter->NormalizedFromFloat (2.0f, &number));
    EXPECT_EQ (number, 1.0);

    // The snapshot refuses text and bool reads but still answers float reads.
    std::unique_ptr<AAX_IParameterValue> snapshot (parameter->DuplicateValue());
    AAX_CString text;
    EXPECT_FALSE (snapshot->ReadAsText (&text));
    EXPECT_FALSE (snapshot->ReadAsBool (&flag));

    // The snapshot is detached: later changes do not reach it, nor does its copy depend on it.
    parameter->SetValueWithFloat (0.5f);
    // The copy is taken after the value changed to 0.5 and outlives the snapshot, yet still reads
    // the 0.25 captured earlier.
    std::unique_ptr<AAX_IParameterValue> copy (snapshot->Duplicate());
    snapshot.reset();
    EXPECT_TRUE (copy->ReadAsFloat (&real));
    EXPECT_EQ (real, 0.25f);
    EXPECT_STREQ (copy->Identifier(), "vmLevel");
}

TEST (AAX_CParameter, KindAndOrientationAreStoredAsGiven)
{
    auto parameter = makeParameter();

    // Kind and orientation are stored without checks, and the step count stays at 128.
    parameter->SetType (0);
    parameter->SetOrientation (0x0B);

    EXPECT_EQ (parameter->GetType(), 0);
    EXPECT_EQ (parameter->OrientationFlags(), 0x0B);
    EXPECT_EQ (parameter->GetNumberOfSteps(), 128u);
}
} // namespace
