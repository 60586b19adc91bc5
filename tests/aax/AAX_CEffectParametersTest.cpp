/*
 * Tests for the parameter-handling effect base, driven through ScriptedEffect's Effect and
 * Instance, which attach an effect to a host that records every call it receives. Most tests build
 * an attached instance, often ThreeParameters, and call the host-facing operations. They then
 * check the returned code, what was written into the outputs, and the recorded host calls read
 * through Instance::Calls. Calling Calls alone drops the entries gathered so far, so a later check
 * sees only the calls that came after it. Many tests are tables of Row structs, and each failure
 * is labelled with its row's operation or label. Parameters must be registered by the init hook
 * that Attach runs before any per-parameter operation can find them, and Uninitialize gives back
 * what attaching took.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <AAX_Exception.h>

#include "HostString.h"
#include "RecordingHostServices.h"
#include "ScriptedEffect.h"

namespace
{
using ScriptedEffect::Effect;
using ScriptedEffect::Instance;
using Kind = ScriptedEffect::Parameter::Kind;
using Texts = std::vector<std::string>;

// A quiet NaN used as an input: it lies in no parameter's range and compares unequal to every
// value, itself included.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

/** An attached instance with three float parameters: Level 0.5, Drive 0.1 and HPF 0.9. */
struct ThreeParameters  : Instance
{
    // The parameters are registered in the order Level, Drive, HPF, so their indices are 0, 1 and
    // 2, as IdentifiersByIndexCoverExactlyTheRegisteredParameters confirms.
    ThreeParameters()
    {
        // init is the hook that Attach runs. Its return value becomes Attach's result, as
        // AFailedHookIsReportedAndTheProxiesWaitForTheDetach shows.
        effect->init = [] (Effect& e)
        {
            e.Add ("Level", Kind::Float, 0.5f);
            e.Add ("Drive", Kind::Float, 0.1f);
            e.Add ("HPF", Kind::Float, 0.9f);
            return AAX_SUCCESS;
        };

        EXPECT_EQ (Attach(), AAX_SUCCESS);
        // Attaching enrols each parameter with the host. Clearing the log drops those calls, so
        // each test's first Calls() holds only the calls the test itself caused.
        host.log.Clear();
    }
};

// Built from the pointer and the size, so the copy takes exactly Size() characters instead of
// reading up to a terminator.
std::string Text (const AAX_CString& text)   { return { text.Get(), text.Size() }; }

/** The packets the host received since the last look. */
int Posts (Instance& instance)
{
    int posts = 0;

    // rfind with start position 0 only matches at the front, so this counts recorded calls whose
    // text begins with the controller prefix and ignores calls that merely contain it.
    for (const auto& call : instance.Calls())
        posts += call.rfind ("controller #12(", 0) == 0 ? 1 : 0;

    return posts;
}

/** A packet filler that always has its packet ready, whatever became of the parameters. */
struct AlwaysReady
{
    // Always sets a 4-byte size and succeeds. A flush therefore fails only for reasons outside the
    // filler, such as a missing controller in
    // DetachingGivesEverythingBackOnceAndLeavesNoControllerBehind.
    AAX_Result Fill (AAX_CDataPacket& packet)
    {
        packet.SetSize (4);
        return AAX_SUCCESS;
    }
};

//==============================================================================
TEST (AAX_CEffectParameters, NameWithinALengthIsTheLongestAbbreviationLineThatFits)
{
    struct Row { const char* abbreviation; int32_t length; const char* expected; };

    constexpr auto threeLines = "Low Frequency\nLow Freq\nLFq"; // 13, 8 and 3 characters

    // Worked case for length 2: the three lines are 13, 8 and 3 characters long, so none fits, and
    // the first 2 characters of the whole text, "Lo", are taken. Lengths of 0 and below give the
    // empty name.
    const Row rows[] {
        { threeLines, 20, "Low Frequency" },
        { threeLines, 13, "Low Frequency" },
        { threeLines, 8, "Low Freq" },
        { threeLines, 3, "LFq" },
        { threeLines, 2, "Lo" },    // no line fits: the start of the whole text
        { threeLines, 0, "" },
        { threeLines, -1, "" },
        { "LFq\nLow Freq", 8, "Low Freq" },    // the longest, wherever it stands
        { "Gain\nVol.", 4, "Gain" },           // the first of equals
        { "\n\nGain\n", 4, "Gain" },          // empty lines are never chosen
    };

    ThreeParameters instance;
    auto& level = instance.effect->Get ("Level");

    for (const auto& row : rows)
    {
        // Every row reuses Level and overwrites its abbreviation, so rows do not depend on one
        // another.
        level.abbreviation = AAX_CString (row.abbreviation);
        // Prefilled so that a row which left the name unwritten would show "unchanged" instead of
        // the expected text.
        AAX_CString name ("unchanged");
        EXPECT_EQ (instance.effect->GetParameterNameOfLength ("Level", &name, row.length), AAX_SUCCESS);
        EXPECT_EQ (Text (name), row.expected) << row.abbreviation << " within " << row.length;
    }

    // An empty abbreviation has no lines and leaves the name alone; an unknown parameter
    // has the empty name; without a name there is nothing to convert into.
    instance.effect->Get ("Drive").abbreviation = AAX_CString ("");
    AAX_CString name ("unchanged");
    EXPECT_EQ (instance.effect->GetParameterNameOfLength ("Drive", &name, 8), AAX_SUCCESS);
    EXPECT_EQ (Text (name), "unchanged");
    EXPECT_EQ (instance.effect->GetParameterNameOfLength ("nope", &name, 8), AAX_SUCCESS);
    EXPECT_EQ (Text (name), "");
    // A null name is answered with the string-conversion error, unlike the fetches in
    // ANullOutputIsRefusedWithoutAWrite, which answer AAX_ERROR_NULL_ARGUMENT.
    EXPECT_EQ (instance.effect->GetParameterNameOfLength ("Level", nullptr, 8), AAX_ERROR_INVALID_STRING_CONVERSION);
}

TEST (AAX_CEffectParameters, AnUnknownIdentifierIsRefusedByEveryPerParameterOperation)
{
    ThreeParameters instance;
    auto& e = *instance.effect;

    // Each output starts at a value that no refusal writes, so the checks after the loop can tell
    // a written output from an untouched one.
    double value = 0.25;
    int32_t integer = 7;
    bool flag = true;
    // Starts non-null, so a null pointer afterwards shows that FindParameter cleared it.
    AAX_IParameter* parameter = &e.Get ("Level");
    AAX_CString text ("unchanged");

    struct Row { const char* operation; std::function<AAX_Result()> call; };

    // Every row names "nope" except ReleaseParameter, which is given a null identifier, and that
    // is refused with the same code.
    const Row rows[] {
        { "FetchAutomatable", [&] { return e.FetchAutomatable ("nope", &flag); } },
        { "FetchStepCount", [&] { return e.FetchStepCount ("nope", &integer); } },
        { "GetParameterDefaultNormalizedValue", [&] { return e.GetParameterDefaultNormalizedValue ("nope", &value); } },
        { "AssignDefaultNormalized", [&] { return e.AssignDefaultNormalized ("nope", 0.5); } },
        { "FetchParameterKind", [&] { return e.FetchParameterKind ("nope", &integer); } },
        { "FetchOrientationFlags", [&] { return e.FetchOrientationFlags ("nope", &integer); } },
        { "FindParameter", [&] { return e.FindParameter ("nope", &parameter); } },
        { "FindParameterIndex", [&] { return e.FindParameterIndex ("nope", &integer); } },
        { "GetParameterValueFromString", [&] { return e.GetParameterValueFromString ("nope", &value, AAX_CString ("0.5")); } },
        { "GetParameterStringFromValue", [&] { return e.GetParameterStringFromValue ("nope", 0.5, &text, 8); } },
        { "FetchValueText", [&] { return e.FetchValueText ("nope", &text, 8); } },
        { "GetParameterNormalizedValue", [&] { return e.GetParameterNormalizedValue ("nope", &value); } },
        { "SetParameterNormalizedValue", [&] { return e.SetParameterNormalizedValue ("nope", 0.5); } },
        { "SetParameterNormalizedRelative", [&] { return e.SetParameterNormalizedRelative ("nope", 0.1); } },
        { "TouchParameter", [&] { return e.TouchParameter ("nope"); } },
        { "ReleaseParameter", [&] { return e.ReleaseParameter (nullptr); } },
        { "UpdateParameterNormalizedValue", [&] { return e.UpdateParameterNormalizedValue ("nope", 0.5, AAX_EUpdateSource {}); } },
        { "CommitNormalizedByDelta", [&] { return e.CommitNormalizedByDelta ("nope", 0.1); } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (row.call(), AAX_ERROR_INVALID_PARAMETER_ID) << row.operation;

    // Outputs the refusals write: false, null, -1; the others stay; nothing reached the host.
    EXPECT_FALSE (flag);
    EXPECT_EQ (parameter, nullptr);
    // Four rows share integer, so the final -1 shows only what the last of them,
    // FindParameterIndex, left behind.
    EXPECT_EQ (integer, -1);
    EXPECT_EQ (value, 0.25);
    EXPECT_EQ (Text (text), "unchanged");
    EXPECT_EQ (instance.Calls(), Texts {});
    // Refused operations neither post to the host nor raise the effect's change count.
    EXPECT_EQ (e.Changes(), 0);

    // The plain name is the exception: an unknown parameter has the empty name.
    EXPECT_EQ (e.GetParameterName ("nope", &text), AAX_SUCCESS);
    EXPECT_EQ (Text (text), "");
}

TEST (AAX_CEffectParameters, AStepCountBeyondTheSignedRangeIsAnOverflow)
{
    ThreeParameters instance;
    auto& level = instance.effect->Get ("Level");

    // 2147483647 is the largest int32_t, so it still passes through unchanged.
    level.steps = 2147483647u;
    int32_t steps = -5;
    EXPECT_EQ (instance.effect->FetchStepCount ("Level", &steps), AAX_SUCCESS);
    EXPECT_EQ (steps, 2147483647);

    // One past the int32_t maximum: the fetch answers the overflow code and leaves the output at
    // its previous -5.
    level.steps = 2147483648u;
    steps = -5;
    EXPECT_EQ (instance.effect->FetchStepCount ("Level", &steps), AAX_ERROR_SIGNED_INT_OVERFLOW);
    EXPECT_EQ (steps, -5);
}

/** "result value", the way the host's fetches below are compared. */
template <typename Value>
std::string Answered (AAX_Result result, const Value& value)
{
    // The result is printed as a number and bools as true or false. For example,
    // Answered(AAX_SUCCESS, 0.5) gives "0 0.5", and a refusal shows up as its negative code.
    std::ostringstream text;
    text << result << " " << std::boolalpha << value;
    return text.str();
}

TEST (AAX_CEffectParameters, TheHostsFetchesAnswerWhatTheNamedParameterHolds)
{
    ThreeParameters instance;
    auto& e = *instance.effect;

    // Two parameters that differ in everything fetched, Level's value away from its default.
    auto& level = e.Get ("Level");
    // Level and Drive are set to differ in every fetched property, so an answer that came from the
    // wrong parameter would fail the row.
    level.automatable = false;
    level.SetType (0);
    level.SetOrientation (10);
    level.SetName (AAX_CString ("Output Level"));
    // 0.75 moves Level's value away from its 0.5 default, so a default fetch that returned the
    // value would show 0.75 instead of 0.5.
    level.CommitNormalized (0.75);

    auto& drive = e.Get ("Drive");
    drive.automatable = true;
    drive.SetType (1);
    drive.SetOrientation (33);
    // Drops the host calls the commit caused, so the final check sees only what
    // AssignDefaultNormalized posts.
    instance.Calls();

    using Fetch = std::function<std::string (const char*)>;
    struct Row { const char* operation; Fetch fetch; const char* level; const char* drive; };

    // Kept outside the table because it is also used after the defaults are reassigned.
    const Fetch defaultOf = [&] (const char* id) { double out = -1.0; return Answered (e.GetParameterDefaultNormalizedValue (id, &out), out); };

    const Row rows[] {
        { "FetchAutomatable", [&] (const char* id) { bool out = true; return Answered (e.FetchAutomatable (id, &out), out); },
          "0 false", "0 true" },
        { "FetchParameterKind", [&] (const char* id) { int32_t out = -1; return Answered (e.FetchParameterKind (id, &out), out); },
          "0 0", "0 1" },
        { "FetchOrientationFlags", [&] (const char* id) { int32_t out = -1; return Answered (e.FetchOrientationFlags (id, &out), out); },
          "0 10", "0 33" },
        { "GetParameterDefaultNormalizedValue", defaultOf, "0 0.5", "0 0.1" },
        { "GetParameterName",
          [&] (const char* id) { HostString out ("unchanged"); return Answered (e.GetParameterName (id, &out), out.text); },
          "0 Output Level", "0 Drive" },
    };

    for (const auto& row : rows)
    {
        EXPECT_EQ (row.fetch ("Level"), row.level) << row.operation;
        EXPECT_EQ (row.fetch ("Drive"), row.drive) << row.operation;
    }

    // An assigned default is what the next fetch answers, for that parameter alone; the
    // value stays where it was.
    EXPECT_EQ (e.AssignDefaultNormalized ("Level", 0.25), AAX_SUCCESS);
    EXPECT_EQ (defaultOf ("Level"), "0 0.25");
    EXPECT_EQ (defaultOf ("Drive"), "0 0.1");
    EXPECT_DOUBLE_EQ (level.Normalized(), 0.75);
    EXPECT_EQ (instance.Calls(), Texts {});
}

TEST (AAX_CEffectParameters, ValueTextsAndTheirConversionsGoThroughTheHostsStrings)
{
    ThreeParameters instance;
    auto& e = *instance.effect;
    // Committed to 0.75, which the current value text shows as "0.750", with three decimals.
    e.Get ("Level").CommitNormalized (0.75);
    // Discards the calls caused by the commit, so the final check covers only the conversions.
    instance.Calls();

    const auto toText = [&] (double value, int32_t maxChars)
    {
        HostString text ("unchanged");
        return Answered (e.GetParameterStringFromValue ("Level", value, &text, maxChars), text.text);
    };

    const auto fromText = [&] (const char* typed)
    {
        double value = -1.0;
        return Answered (e.GetParameterValueFromString ("Level", &value, HostString (typed)), value);
    };

    HostString current ("unchanged");
    EXPECT_EQ (Answered (e.FetchValueText ("Level", &current, 8), current.text), "0 0.750");

    struct Row { const char* conversion; std::function<std::string()> convert; const char* expected; };

    // Worked cases: 0.25 to 3 characters is "0.250" cut to "0.2". NaN is refused and leaves the
    // text "unchanged". " 1 dB" reads the leading number as 1 despite the spaces and the unit.
    // "loud" is refused and leaves -1.
    const Row rows[] {
        { "0.25 to text", [&] { return toText (0.25, 8); }, "0 0.250" },
        { "0.25 to 3 characters", [&] { return toText (0.25, 3); }, "0 0.2" },
        { "NaN to text", [&] { return toText (nan, 8); }, "-20002 unchanged" },   // no value in the range
        { "\"0.25\" to normalized", [&] { return fromText ("0.25"); }, "0 0.25" },
        { "\" 1 dB\" to normalized", [&] { return fromText (" 1 dB"); }, "0 1" },
        { "\"loud\" to normalized", [&] { return fromText ("loud"); }, "-20002 -1" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (row.convert(), row.expected) << row.conversion;

    // Converting is only a question: the value and the host are left alone.
    EXPECT_DOUBLE_EQ (e.Get ("Level").Normalized(), 0.75);
    EXPECT_EQ (instance.Calls(), Texts {});
}

TEST (AAX_CEffectParameters, TouchAndReleaseReachTheHostAsTheParametersGestures)
{
    ThreeParameters instance;
    auto& e = *instance.effect;

    // Touch and release are recorded as two distinct automation calls in the order made, each
    // naming its parameter. Touching HPF after releasing Drive shows that gestures are tracked per
    // identifier.
    EXPECT_EQ (e.TouchParameter ("Drive"), AAX_SUCCESS);
    EXPECT_EQ (e.ReleaseParameter ("Drive"), AAX_SUCCESS);
    EXPECT_EQ (e.TouchParameter ("HPF"), AAX_SUCCESS);

    EXPECT_EQ (instance.Calls(), (Texts { "automation #7(Drive)", "automation #8(Drive)", "automation #7(HPF)" }));
}

TEST (AAX_CEffectParameters, OnlyTheFirst255CharactersOfAnAbbreviationAreSplitIntoLines)
{
    struct Row { const char* label; std::string abbreviation; int32_t length; std::string expected; };

    // First row: 10 A's, a newline at position 10, then B's from position 11 up to the
    // 255-character limit, which gives 244 B's. That line fits within 250 and is the longest.
    // Second row: the newline falls at position 255, so "BB" is never seen, and the 255 A's exceed
    // 2.
    const Row rows[] {
        // The second line is cut at character 255, so its first 244 characters are a line.
        { "line cut at the limit", std::string (10, 'A') + "\n" + std::string (250, 'B'), 250, std::string (244, 'B') },
        // A line wholly past the limit is none: nothing fits, so the text's start is taken.
        { "line past the limit", std::string (255, 'A') + "\nBB", 2, "AA" },
    };

    ThreeParameters instance;
    auto& level = instance.effect->Get ("Level");

    for (const auto& row : rows)
    {
        level.abbreviation = AAX_CString (row.abbreviation.c_str());
        HostString name ("unchanged");
        EXPECT_EQ (instance.effect->GetParameterNameOfLength ("Level", &name, row.length), AAX_SUCCESS) << row.label;
        EXPECT_EQ (name.text, row.expected) << row.label;
    }
}

TEST (AAX_CEffectParameters, ACommitMarksThePacketAndCountsAChangeOnlyWhenTheValueDiffers)
{
    ThreeParameters instance;
    auto& e = *instance.effect;
    // Registering the packet marks it pending, so the first flush posts it once before any commit.
    e.Dispatcher().RegisterPacket ("Level", 3);
    e.FlushPackets();
    // Posts also reads Calls(), so each count covers only what was posted since the previous
    // count.
    EXPECT_EQ (Posts (instance), 1);

    struct Row { double value; int changes; };

    // Level holds 0.5; NaN is unequal to everything, itself included.
    const Row rows[] { { 0.5, 0 }, { 0.75, 1 }, { 0.75, 1 }, { nan, 2 }, { nan, 3 } };

    for (const auto& row : rows)
    {
        EXPECT_EQ (e.UpdateParameterNormalizedValue ("Level", row.value, AAX_EUpdateSource {}), AAX_SUCCESS);
        EXPECT_EQ (e.Changes(), row.changes) << "after " << row.value;

        // Every commit, a repeated one too, leaves the packet to be posted at the next flush.
        EXPECT_EQ (e.FlushPackets(), AAX_SUCCESS);
        EXPECT_EQ (Posts (instance), 1) << "after " << row.value;
    }

    // The host-facing count agrees with Changes() after the last row.
    int32_t changes = -1;
    EXPECT_EQ (e.GetNumberOfChanges (&changes), AAX_SUCCESS);
    EXPECT_EQ (changes, 3);
}

TEST (AAX_CEffectParameters, RelativeMovesStayWithinTheNormalizedRange)
{
    struct Row { double start; double delta; double expected; };

    // Worked clamps: 0.9 + 0.5 = 1.4 gives 1.0, and 0.1 - 0.5 = -0.4 gives 0.0. The other rows
    // stay inside the range unchanged.
    const Row rows[] {
        { 0.9, 0.5, 1.0 },
        { 0.1, -0.5, 0.0 },
        { 0.25, 0.25, 0.5 },
        { 1.0, 0.0, 1.0 },
    };

    for (const auto& row : rows)
    {
        // A fresh instance for each row, so no value or record carries over between rows.
        ThreeParameters instance;
        auto& e = *instance.effect;
        const auto label = std::to_string (row.start) + " + " + std::to_string (row.delta);

        // Assigned: the derived class sees the clamped value, and the host is asked for it.
        e.Get ("Level").CommitNormalized (row.start);
        // Cleared after the setup commit, so the vector holds only what the relative move
        // assigned.
        e.assigned.clear();
        EXPECT_EQ (e.SetParameterNormalizedRelative ("Level", row.delta), AAX_SUCCESS);
        EXPECT_EQ (e.assigned, std::vector<double> { row.expected }) << label;
        EXPECT_DOUBLE_EQ (e.Get ("Level").Normalized(), row.expected) << label;

        // Committed: the derived class sees the clamped value, and the host is asked nothing.
        e.Get ("Drive").CommitNormalized (row.start);
        e.committed.clear();
        instance.Calls();
        EXPECT_EQ (e.CommitNormalizedByDelta ("Drive", row.delta), AAX_SUCCESS);
        EXPECT_EQ (e.committed, std::vector<double> { row.expected }) << label;
        EXPECT_DOUBLE_EQ (e.Get ("Drive").Normalized(), row.expected) << label;

        // A commit-by-delta must leave no recorded host call carrying "#5", which is how this test
        // checks that the host was asked nothing.
        for (const auto& call : instance.Calls())
            EXPECT_EQ (call.find ("#5"), std::string::npos) << label << ": " << call;
    }
}

TEST (AAX_CEffectParameters, IdentifiersByIndexCoverExactlyTheRegisteredParameters)
{
    ThreeParameters instance;

    struct Row { int32_t index; AAX_Result result; const char* identifier; };

    // Refused indices also empty the identifier, as the expected "" in place of the prefilled
    // "unchanged" shows. This holds for -1, for one past the last index, and for the int32_t
    // maximum.
    const Row rows[] {
        { -1, AAX_ERROR_INVALID_PARAMETER_ID, "" },
        { 0, AAX_SUCCESS, "Level" },
        { 2, AAX_SUCCESS, "HPF" },
        { 3, AAX_ERROR_INVALID_PARAMETER_ID, "" },
        { std::numeric_limits<int32_t>::max(), AAX_ERROR_INVALID_PARAMETER_ID, "" },
    };

    for (const auto& row : rows)
    {
        AAX_CString identifier ("unchanged");
        EXPECT_EQ (instance.effect->FetchParameterIdAt (row.index, &identifier), row.result) << row.index;
        EXPECT_EQ (Text (identifier), row.identifier) << row.index;
    }

    int32_t count = 0, index = -1;
    EXPECT_EQ (instance.effect->CountParameters (&count), AAX_SUCCESS);
    // The count matches the three registered parameters, and the last of them sits at index 2.
    EXPECT_EQ (count, 3);
    EXPECT_EQ (instance.effect->FindParameterIndex ("HPF", &index), AAX_SUCCESS);
    EXPECT_EQ (index, 2);
}

// Every operation that hands the host a text writes it into the host's own string, which may
// come from another compiler than the module: only its text-setting entry is called.
TEST (AAX_CEffectParameters, EveryTextForTheHostGoesThroughTheTextSettingEntryOfItsString)
{
    Instance instance;
    instance.effect->init = [] (Effect& e)
    {
        // Add returns the new parameter, which lets the abbreviation be set in the same statement.
        // "Low Frequency" is 13 characters and "Low Freq" is 8.
        e.Add ("Level", Kind::Float, 0.5f).abbreviation = AAX_CString ("Low Frequency\nLow Freq");
        // Registered second, so FetchParameterIdAt(1) names the bypass and index 2 is beyond the
        // two parameters.
        e.Add (cDefaultMasterBypassID, Kind::Bool);
        return AAX_SUCCESS;
    };
    ASSERT_EQ (instance.Attach(), AAX_SUCCESS);
    auto& e = *instance.effect;

    struct Row { const char* operation; std::function<AAX_Result (AAX_IString*)> call; AAX_Result result; const char* text; };

    const Row rows[] {
        { "FetchMasterBypassId", [&] (AAX_IString* s) { return e.FetchMasterBypassId (s); }, AAX_SUCCESS, "MasterBypassID" },
        { "GetParameterName", [&] (AAX_IString* s) { return e.GetParameterName ("Level", s); }, AAX_SUCCESS, "Level" },
        { "GetParameterName, unknown", [&] (AAX_IString* s) { return e.GetParameterName ("nope", s); }, AAX_SUCCESS, "" },
        { "GetParameterNameOfLength", [&] (AAX_IString* s) { return e.GetParameterNameOfLength ("Level", s, 8); }, AAX_SUCCESS, "Low Freq" },
        { "GetParameterNameOfLength, no line fits", [&] (AAX_IString* s) { return e.GetParameterNameOfLength ("Level", s, 2); }, AAX_SUCCESS, "Lo" },
        { "GetParameterNameOfLength, unknown", [&] (AAX_IString* s) { return e.GetParameterNameOfLength ("nope", s, 8); }, AAX_SUCCESS, "" },
        { "FetchParameterIdAt", [&] (AAX_IString* s) { return e.FetchParameterIdAt (1, s); }, AAX_SUCCESS, "MasterBypassID" },
        { "FetchParameterIdAt, beyond", [&] (AAX_IString* s) { return e.FetchParameterIdAt (2, s); }, AAX_ERROR_INVALID_PARAMETER_ID, "" },
        { "GetParameterStringFromValue", [&] (AAX_IString* s) { return e.GetParameterStringFromValue ("Level", 0.25, s, 8); }, AAX_SUCCESS, "0.250" },
        { "FetchValueText", [&] (AAX_IString* s) { return e.FetchValueText ("Level", s, 8); }, AAX_SUCCESS, "0.500" },
    };

    for (const auto& row : rows)
    {
        // A fresh host string for each row, so a row's text cannot leak into the next.
        HostString text;
        EXPECT_EQ (row.call (&text), row.result) << row.operation;
        EXPECT_EQ (text.text, row.text) << row.operation;
    }
}

TEST (AAX_CEffectParameters, EveryVersionOfTheInterfaceIsTheSameCountedObject)
{
    Instance instance;
    auto* const effect = instance.effect;

    // Four interface identifiers, each of which the effect must answer with the same object.
    const AAX_GUID versions[] {
        AAX::GuidFromText ("964E333D-334C-533F-C2C7-3834C3C23E3E"),
        AAX::GuidFromText ("F1F47D06-308F-4CC5-9C7C-50A83F8AB813"),
        AAX::GuidFromText ("D2540E9D-9163-42BB-A6FD-81E10EA32498"),
        AAX::GuidFromText ("2E485536-31A3-4697-9C16-E59BF6B28A41"),
    };

    std::vector<void*> pointers;

    for (const auto& iid : versions)
    {
        void* out = nullptr;
        EXPECT_EQ (effect->QueryInterface (iid, &out), 0) << ScriptedAax::GuidText (iid);
        pointers.push_back (out);
    }

    // The address that every answer must equal: the effect seen through its V4 interface.
    const void* const expected = static_cast<AAX_IACFEffectParameters_V4*> (effect);
    EXPECT_EQ (pointers, std::vector<void*> (4, const_cast<void*> (expected)));

    // The instance's own reference plus one per answer: releasing five leaves none.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (effect->Release(), static_cast<uint32_t> (4 - i));

    // Preset to a non-null value, so the refusal for an unknown identifier is seen to clear the
    // output as well as return the failure code.
    void* out = reinterpret_cast<void*> (1);
    EXPECT_EQ (effect->QueryInterface (AAX::GuidFromText ("964E323D-424C-5E1A-2227-282423222E1E"), &out),
               static_cast<int32_t> (0x80000004));
    EXPECT_EQ (out, nullptr);
}

TEST (AAX_CEffectParameters, AttachingWithoutABypassKeepsTheEmptyIdentifierOutOfTheChunk)
{
    ThreeParameters plain;
    // Without a bypass parameter the empty identifier is excluded instead, so 3 parameters minus 1
    // exclusion leaves 2 in the chunk.
    EXPECT_EQ (plain.effect->Excluded(), std::set<std::string> { "" });
    EXPECT_EQ (plain.effect->ChunkedCount(), 2);

    Instance withBypass;
    withBypass.effect->init = [] (Effect& e)
    {
        e.Add ("Level");
        e.Add ("MasterBypassID", Kind::Bool);
        return AAX_SUCCESS;
    };

    ASSERT_EQ (withBypass.Attach(), AAX_SUCCESS);
    // With a bypass parameter, it alone is excluded: 2 parameters minus 1 leaves 1.
    EXPECT_EQ (withBypass.effect->Excluded(), std::set<std::string> { "MasterBypassID" });
    EXPECT_EQ (withBypass.effect->ChunkedCount(), 1);

    AAX_CString bypass;
    EXPECT_EQ (withBypass.effect->FetchMasterBypassId (&bypass), AAX_SUCCESS);
    EXPECT_EQ (Text (bypass), "MasterBypassID");
}

TEST (AAX_CEffectParameters, MoreExclusionsThanParametersAreReportedToTheHost)
{
    // Created before the attach so that it records the assertion raised during the attach.
    RecordingHostServices services;
    Instance instance;
    instance.effect->init = [] (Effect& e)
    {
        e.Add ("Level");
        e.ExcludeFromChunk ("Drive");
        e.ExcludeFromChunk ("Drive");
        e.ExcludeFromChunk ("HPF");
        e.ExcludeFromChunk (nullptr);
        return AAX_SUCCESS;
    };

    EXPECT_EQ (instance.Attach(), AAX_SUCCESS);
    // The set keeps distinct identifiers, so the repeated Drive counts once. Three exclusions
    // against one parameter give 1 - 3 = -2, which is what the host's assertion reports.
    EXPECT_EQ (instance.effect->Excluded(), (std::set<std::string> { "", "Drive", "HPF" }));
    EXPECT_EQ (instance.effect->ChunkedCount(), -2);
    ASSERT_EQ (services.assertions.size(), 1u);
    EXPECT_NE (services.assertions[0].find (":mNumChunkedParameters >= 0:1"), std::string::npos) << services.assertions[0];
}

TEST (AAX_CEffectParameters, AFailedHookIsReportedAndTheProxiesWaitForTheDetach)
{
    Instance instance;
    instance.effect->init = [] (Effect& e)
    {
        e.Add ("Level");
        return AAX_ERROR_NOT_INITIALIZED;
    };

    EXPECT_EQ (instance.Attach(), AAX_ERROR_NOT_INITIALIZED);
    // A failing hook skips the exclusion step, so nothing is excluded and the chunked count stays
    // 0.
    EXPECT_TRUE (instance.effect->Excluded().empty());
    EXPECT_EQ (instance.effect->ChunkedCount(), 0);
    EXPECT_TRUE (instance.effect->HasProxies());
    // Until Uninitialize, the host object is still referenced by the proxies taken during the
    // attach.
    EXPECT_GT (instance.object.References(), 0);

    EXPECT_EQ (instance.effect->Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ (instance.object.References(), 0);
}

TEST (AAX_CEffectParameters, AnExceptionFromTheHookIsTracedAndAnsweredWithACode)
{
    struct Row { const char* kind; std::function<void()> raise; const char* traced; };

    // Each kind is traced differently: a standard exception by its message, a library result error
    // by its name and code, and anything else as unknown. All three answer
    // AAX_ERROR_UNKNOWN_EXCEPTION.
    const Row rows[] {
        { "standard", [] { throw std::runtime_error ("no sample rate"); }, "AAX_CEffectParameters::AttachToHost ERROR: no sample rate" },
        { "library", [] { throw AAX::Exception::ResultError (AAX_ERROR_NULL_OBJECT); }, "AAX_CEffectParameters::AttachToHost ERROR: AAX_ERROR_NULL_OBJECT (-20004)" },
        { "integer", [] { throw static_cast<int32_t> (0x80000005); }, "AAX_CEffectParameters::AttachToHost ERROR: unknown exception" },
    };

    for (const auto& row : rows)
    {
        // Fresh services for each row, so exactly one trace is expected each time.
        RecordingHostServices services;
        Instance instance;
        // Captures row by reference, which holds because Attach runs inside the same loop pass.
        instance.effect->init = [&row] (Effect& e)
        {
            e.Add ("Level");
            row.raise();
            return AAX_SUCCESS;
        };

        EXPECT_EQ (instance.Attach(), AAX_ERROR_UNKNOWN_EXCEPTION) << row.kind;
        ASSERT_EQ (services.traces.size(), 1u) << row.kind;
        EXPECT_EQ (services.traces[0].text, row.traced);
        EXPECT_EQ (services.traces[0].priority, AAX::tracePriorityNormal);

        // The parameters registered before the throw and the proxies go back as usual.
        EXPECT_EQ (instance.effect->Uninitialize(), AAX_SUCCESS);
        EXPECT_EQ (instance.object.References(), 0) << row.kind;
    }
}

TEST (AAX_CEffectParameters, OnlyAWholePreviewNotificationSwitchesThePreviewParameter)
{
    // on + 1 points at the 0, which gives the "preview off" payload without a second array.
    const int32_t on[] { 1, 0 };

    struct Row { const char* label; AAX_CTypeID type; const void* data; uint32_t size; bool expected; };

    // Only a notification of the checked type with at least 4 bytes of data switches the
    // parameter, and then to whether the first int32_t is non-zero. Null, short or foreign
    // notifications leave it false, and every row still answers success.
    const Row rows[] {
        { "preview on", 0x41535076, on, 4, true },
        { "longer than needed", 0x41535076, on, 8, true },
        { "preview off", 0x41535076, on + 1, 4, false },
        { "null data", 0x41535076, nullptr, 4, false },
        { "short data", 0x41535076, on, 3, false },
        { "foreign type", 0x4F666649, on, 4, false },
    };

    for (const auto& row : rows)
    {
        Instance instance;
        instance.effect->init = [] (Effect& e)
        {
            e.Add ("PreviewID", Kind::Bool);
            return AAX_SUCCESS;
        };

        ASSERT_EQ (instance.Attach(), AAX_SUCCESS);
        EXPECT_EQ (instance.effect->NotificationReceived (row.type, row.data, row.size), AAX_SUCCESS) << row.label;
        EXPECT_EQ (instance.effect->Get ("PreviewID").boolValue, row.expected) << row.label;
    }
}

TEST (AAX_CEffectParameters, APageTableIsFilledOnlyWhenTheTableOffersItsFirstVersion)
{
    ThreeParameters instance;
    auto& e = *instance.effect;

    // No table object: success, and nothing is filled.
    EXPECT_EQ (e.ReceivePageTableRequest (1, 2, 3, nullptr), AAX_SUCCESS);
    EXPECT_EQ (e.pageTableFills, 0);

    auto& secondOnly = instance.host.AddObject ("table v2 only");
    secondOnly.Grant (ScriptedEffect::pageTableV2, "page table v2");
    // An object that offers only the second version is ignored as well, still with success.
    EXPECT_EQ (e.ReceivePageTableRequest (1, 2, 3, secondOnly.Unknown()), AAX_SUCCESS);
    EXPECT_EQ (e.pageTableFills, 0);

    auto& table = instance.host.AddObject ("table");
    table.Grant (ScriptedEffect::pageTableV1, "page table v1");
    table.Grant (ScriptedEffect::pageTableV2, "page table v2");
    // With the first version offered, the request is filled once, and the fill's own result, 1234,
    // is what the request returns.
    EXPECT_EQ (e.ReceivePageTableRequest (7, 9, 3, table.Unknown()), 1234);
    EXPECT_EQ (e.pageTableFills, 1);
    // The record holds the first two arguments and the object's name. The third argument does not
    // appear in it.
    EXPECT_EQ (e.pageTableRequest, "7, 9, table");

    // Every reference taken for the request is given back before it returns.
    EXPECT_EQ (secondOnly.References(), 0);
    EXPECT_EQ (table.References(), 0);
}

TEST (AAX_CEffectParameters, DetachingGivesEverythingBackOnceAndLeavesNoControllerBehind)
{
    ThreeParameters instance;
    auto& e = *instance.effect;
    AlwaysReady worker;
    // worker and handler outlive every flush in this test, so the registered handler never points
    // at a destroyed object.
    const AAX_CPacketHandler<AlwaysReady> handler (&worker, &AlwaysReady::Fill);
    e.Dispatcher().RegisterPacket ("Level", 3, &handler);

    // Detaching drops every host reference and empties the registry, so the count afterwards is 0.
    EXPECT_EQ (e.Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ (instance.object.References(), 0);
    int32_t count = -1;
    e.CountParameters (&count);
    EXPECT_EQ (count, 0);

    // Each parameter withdrew from the host's automation on its way out.
    EXPECT_EQ (instance.Calls(), (Texts { "automation #4(Level)", "automation #4(Drive)", "automation #4(HPF)" }));

    // A second detach succeeds and posts nothing, so parameters are withdrawn only once.
    EXPECT_EQ (e.Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ (instance.Calls(), Texts {});

    // The packet waiting since its registration has no controller to go to any more.
    EXPECT_EQ (e.FlushPackets(), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (instance.Calls(), Texts {});
}

TEST (AAX_CEffectParameters, NoHostReferenceOutlivesTheEffectOrARepeatedAttach)
{
    ThreeParameters instance;
    // The reference count after the constructor's attach, used as the baseline for the repeated
    // attach.
    const auto attached = instance.object.References();
    ASSERT_GT (attached, 0);

    // Attached again without a detach: the first attachment is given back, not doubled.
    EXPECT_EQ (instance.Attach(), AAX_SUCCESS);
    EXPECT_EQ (instance.object.References(), attached);
    int32_t count = 0;
    instance.effect->CountParameters (&count);
    // The repeated attach re-registers without doubling: three parameters, not six.
    EXPECT_EQ (count, 3);

    // Released by the host without a detach.
    instance.effect->Release();
    // Nulled after the host's release, so the instance does not touch the released effect again.
    instance.effect = nullptr;
    EXPECT_EQ (instance.object.References(), 0);
}

TEST (AAX_CEffectParameters, TheRegistryAdmitsEachIdentifierOnceAndLeavesARefusedParameterWithItsCaller)
{
    ThreeParameters instance;
    auto& e = *instance.effect;
    auto* const original = &e.Get ("Drive");

    // The duplicate lives on the stack, so the registry must not take it over or delete it.
    ScriptedEffect::Parameter duplicate ("Drive");
    e.Registry().AddParameter (&duplicate);

    int32_t count = 0, index = -1;
    e.CountParameters (&count);
    EXPECT_EQ (count, 3);
    EXPECT_EQ (&e.Get ("Drive"), original);
    EXPECT_EQ (e.FindParameterIndex ("Drive", &index), AAX_SUCCESS);
    // Drive keeps its original object and index 1, so the refused duplicate changed neither
    // lookup.
    EXPECT_EQ (index, 1);

    // Not enrolled with the host's automation, and still the caller's to destroy.
    EXPECT_EQ (instance.Calls(), Texts {});
}

TEST (AAX_CEffectParameters, ANullOutputIsRefusedWithoutAWrite)
{
    ThreeParameters instance;
    auto& e = *instance.effect;

    struct Row { const char* operation; std::function<AAX_Result()> call; };

    // Each operation is given a valid identifier or index, so its only fault is the null output,
    // and every row must answer AAX_ERROR_NULL_ARGUMENT.
    const Row rows[] {
        { "CountParameters", [&] { return e.CountParameters (nullptr); } },
        { "FetchMasterBypassId", [&] { return e.FetchMasterBypassId (nullptr); } },
        { "FetchAutomatable", [&] { return e.FetchAutomatable ("Level", nullptr); } },
        { "FetchStepCount", [&] { return e.FetchStepCount ("Level", nullptr); } },
        { "GetParameterName", [&] { return e.GetParameterName ("Level", nullptr); } },
        { "GetParameterDefaultNormalizedValue", [&] { return e.GetParameterDefaultNormalizedValue ("Level", nullptr); } },
        { "FetchParameterKind", [&] { return e.FetchParameterKind ("Level", nullptr); } },
        { "FindParameter", [&] { return e.FindParameter ("Level", nullptr); } },
        { "FindParameterIndex", [&] { return e.FindParameterIndex ("Level", nullptr); } },
        { "FetchParameterIdAt", [&] { return e.FetchParameterIdAt (0, nullptr); } },
        { "GetParameterValueFromString", [&] { return e.GetParameterValueFromString ("Level", nullptr, AAX_CString ("0.5")); } },
        { "GetParameterStringFromValue", [&] { return e.GetParameterStringFromValue ("Level", 0.5, nullptr, 8); } },
        { "FetchValueText", [&] { return e.FetchValueText ("Level", nullptr, 8); } },
        { "GetParameterNormalizedValue", [&] { return e.GetParameterNormalizedValue ("Level", nullptr); } },
        { "GetNumberOfChanges", [&] { return e.GetNumberOfChanges (nullptr); } },
        { "GetNumberOfChunks", [&] { return e.GetNumberOfChunks (nullptr); } },
        { "GetChunkIDFromIndex", [&] { return e.GetChunkIDFromIndex (0, nullptr); } },
        { "GetChunkSize", [&] { return e.GetChunkSize (0x656C636B, nullptr); } },
        { "GetChunk", [&] { return e.GetChunk (0x656C636B, nullptr); } },
        { "SetChunk", [&] { return e.SetChunk (0x656C636B, nullptr); } },
        { "CompareWithChunk", [&] { return e.CompareWithChunk (nullptr, nullptr); } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (row.call(), AAX_ERROR_NULL_ARGUMENT) << row.operation;

    // The operations that only clear their outputs do nothing without them.
    EXPECT_EQ (e.ReservedOperationA (0, 0, nullptr), AAX_ERROR_UNIMPLEMENTED);
    // With nothing to clear, this reserved operation still answers success.
    EXPECT_EQ (e.ReservedOperationD (0, 0, 0, nullptr), AAX_SUCCESS);
    // A null field pointer with a 16-byte size is likewise answered with success.
    EXPECT_EQ (e.ResetFieldData (0, nullptr, 16), AAX_SUCCESS);
}
} // namespace
