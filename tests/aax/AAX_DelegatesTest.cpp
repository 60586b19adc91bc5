/*
 * Tests the linear taper and number display delegates over float values. Taper cases are rows of a
 * range, an operation, an input and an expected result, all run through applyTaper. Display cases
 * check the three-decimal text, its cut to a length limit and the parsing of a leading number.
 * Duplicates are checked to work after their source is destroyed.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>

#include <AAX_CLinearTaperDelegate.h>
#include <AAX_CNumberDisplayDelegate.h>

namespace
{
using LinearTaper = AAX_CLinearTaperDelegate<float, 0>;
using NumberDisplay = AAX_CNumberDisplayDelegate<float, 3, 0>;

// The two-argument display is the same type as the three-argument one with 0 last.
static_assert (std::is_same_v<AAX_CNumberDisplayDelegate<float, 3>, NumberDisplay>,
               "JUCE's wrapper names the display with two template arguments");

//==============================================================================
enum class TaperOp { realFromNormalized, normalizedFromReal, constrain };

struct TaperRow
{
    float lower, upper;
    TaperOp op;
    double input;
    double expected;
};

// Positions outside 0 to 1 are clamped before mapping. A flat range gives every real value the
// position 0.5.
const TaperRow taperRows[] =
{
    // Upwards from 0 to 1.
    { 0.0f, 1.0f, TaperOp::realFromNormalized, 0.25,  0.25 },
    { 0.0f, 1.0f, TaperOp::realFromNormalized, 1.5,   1.0 },
    { 0.0f, 1.0f, TaperOp::realFromNormalized, -1.0,  0.0 },
    { 0.0f, 1.0f, TaperOp::normalizedFromReal, 2.0,   1.0 },
    { 0.0f, 1.0f, TaperOp::normalizedFromReal, 0.5,   0.5 },
    { 0.0f, 1.0f, TaperOp::constrain,          -0.5,  0.0 },
    // Downwards from 10 to 0: position 0 is the lower value even though it is the larger.
    { 10.0f, 0.0f, TaperOp::realFromNormalized, 0.0,  10.0 },
    { 10.0f, 0.0f, TaperOp::realFromNormalized, 1.0,  0.0 },
    { 10.0f, 0.0f, TaperOp::realFromNormalized, 0.25, 7.5 },
    { 10.0f, 0.0f, TaperOp::normalizedFromReal, 2.5,  0.75 },
    { 10.0f, 0.0f, TaperOp::constrain,          12.0, 10.0 },
    { 10.0f, 0.0f, TaperOp::constrain,          -3.0, 0.0 },
    // Flat at 3.
    { 3.0f, 3.0f, TaperOp::constrain,          7.0,    3.0 },
    { 3.0f, 3.0f, TaperOp::realFromNormalized, 0.9,    3.0 },
    { 3.0f, 3.0f, TaperOp::normalizedFromReal, -100.0, 0.5 },
    { 3.0f, 3.0f, TaperOp::normalizedFromReal, 3.0,    0.5 },
    // Computed in float, this position would be off by far more than a few double ulps.
    { -20.0f, 6.0f, TaperOp::normalizedFromReal, 0.0, 20.0 / 26.0 },
};

// Positions pass through as doubles, while real inputs are first narrowed to float, as the taper's
// real type requires.
double applyTaper (const AAX_ITaperDelegate<float>& taper, TaperOp op, double input)
{
    switch (op)
    {
        case TaperOp::realFromNormalized:  return taper.RealFromNormalized (input);
        case TaperOp::normalizedFromReal:  return taper.NormalizedFromReal (static_cast<float> (input));
        case TaperOp::constrain:           return taper.Constrain (static_cast<float> (input));
    }

    // Reached only for a value outside the enum; NaN then makes the row's check fail.
    return std::numeric_limits<double>::quiet_NaN();
}

TEST (AAX_LinearTaperDelegate, MapsBetweenRealValuesAndPositions)
{
    for (const auto& row : taperRows)
    {
        const LinearTaper taper (row.lower, row.upper);
        EXPECT_DOUBLE_EQ (applyTaper (taper, row.op, row.input), row.expected)
            << "taper " << row.lower << " to " << row.upper << ", op " << static_cast<int> (row.op) << ", input " << row.input;
    }
}

TEST (AAX_LinearTaperDelegate, DefaultRunsFromZeroToOne)
{
    const LinearTaper taper;
    EXPECT_EQ (taper.LowerValue(), 0.0f);
    EXPECT_EQ (taper.UpperValue(), 1.0f);
}

TEST (AAX_LinearTaperDelegate, NotANumberPassesThroughConstrain)
{
    const LinearTaper taper (0.0f, 1.0f);
    // Constrain returns NaN unchanged rather than clamping it.
    EXPECT_TRUE (std::isnan (taper.Constrain (std::numeric_limits<float>::quiet_NaN())));
}

TEST (AAX_LinearTaperDelegate, DuplicateOutlivesItsSource)
{
    auto source = std::make_unique<LinearTaper> (10.0f, 0.0f);
    const std::unique_ptr<AAX_ITaperDelegate<float>> copy (source->Duplicate());
    source.reset();

    EXPECT_EQ (copy->LowerValue(), 10.0f);
    EXPECT_EQ (copy->UpperValue(), 0.0f);
    EXPECT_EQ (copy->RealFromNormalized (0.25), 7.5f);
}

//==============================================================================
TEST (AAX_NumberDisplayDelegate, TextHasThreeDecimalsAndTextWithinCutsIt)
{
    struct Row { float value; int32_t maxChars; const char* expected; };

    // The three-decimal text is cut to the limit, and a trailing decimal point is dropped. A limit
    // of 0 or below gives an empty text.
    const Row rows[] =
    {
        { 0.5f,    4,  "0.50" },
        { 0.5f,    5,  "0.500" },
        { 0.5f,    10, "0.500" },
        { 0.5f,    2,  "0" },       // "0." would end on the decimal point
        { 0.5f,    0,  "" },
        { 0.5f,    -3, "" },
        { 1234.5f, 3,  "123" },     // no mark that the integer digits were cut
        { 12.5f,   3,  "12" },
        { -0.25f,  3,  "-0" },
    };

    const NumberDisplay display;

    for (const auto& row : rows)
    {
        AAX_CString text ("stale");
        EXPECT_TRUE (display.TextWithin (row.value, row.maxChars, &text));
        EXPECT_STREQ (text.Get(), row.expected) << row.value << " within " << row.maxChars;
    }

    AAX_CString text ("stale");
    EXPECT_TRUE (display.Text (0.5f, &text));
    EXPECT_STREQ (text.Get(), "0.500");
    // A null output is refused.
    EXPECT_FALSE (display.Text (0.5f, nullptr));
}

TEST (AAX_NumberDisplayDelegate, ParseTextReadsTheLeadingNumber)
{
    struct Row { const char* text; bool parsed; float value; };

    // Text that overflows a float but not a double still parses, and becomes infinity.
    // "3.4028235e38" instead rounds down to FLT_MAX.
    const Row rows[] =
    {
        { "0.75",         true,  0.75f },
        { "2.5 dB",       true,  2.5f },
        { " -1",          true,  -1.0f },
        { "3.4028235e38", true,  FLT_MAX },   // just above the largest float, still rounds to it
        { "3.4028236e38", true,  std::numeric_limits<float>::infinity() },
        { "-1e300",       true,  -std::numeric_limits<float>::infinity() },
        { "dB",           false, 0.0f },
        { "",             false, 0.0f },
    };

    const NumberDisplay display;

    for (const auto& row : rows)
    {
        // Starting from -99 shows that failing rows write 0 into the output.
        float value = -99.0f;
        EXPECT_EQ (display.ParseText (AAX_CString (row.text), &value), row.parsed) << '"' << row.text << '"';
        EXPECT_EQ (value, row.value) << '"' << row.text << '"';
    }
}

TEST (AAX_NumberDisplayDelegate, DuplicateBehavesAsItsSource)
{
    auto source = std::make_unique<NumberDisplay>();
    const std::unique_ptr<AAX_IDisplayDelegate<float>> copy (source->Duplicate());
    source.reset();

    AAX_CString text;
    EXPECT_TRUE (copy->TextWithin (0.125f, 4, &text));
    // "0.125" cut to 4 characters is "0.12".
    EXPECT_STREQ (text.Get(), "0.12");

    float value = 0.0f;
    EXPECT_TRUE (copy->ParseText (AAX_CString ("0.25"), &value));
    EXPECT_EQ (value, 0.25f);
}
} // namespace
