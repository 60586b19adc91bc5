/*
 * Checks the text the error-code helpers give back. A table of named constants pins each code both
 * to its position below -20001 and to its own spelling. Further rows cover codes outside that
 * table, and a last test fixes the "name (number)" form of the combined description. The tests
 * share only the file-local table; no other state passes between them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <AAX_Errors.h>

namespace
{
// The named codes, transcribed in order from -20001 down; each constant's name is its text.
struct NamedCode
{
    // The code under test; the loop requires it to equal -20001 minus the row's index.
    AAX_Result constant;
    // Filled in by the macro from the constant's own spelling, so a misspelled name in the
    // library's lookup fails against what the compiler sees.
    const char* text;
};

// Stringizing gives the value and its expected name from one argument: NAMED_CODE
// (AAX_ERROR_NULL_OBJECT) yields the constant and "AAX_ERROR_NULL_OBJECT", so the two cannot drift
// apart.
#define NAMED_CODE(name) NamedCode { name, #name }

// Row order carries meaning: a row's index is its distance below -20001, so inserting or dropping
// a row shifts the expected value of every later row.
const NamedCode namedCodes[] =
{
    NAMED_CODE (AAX_ERROR_INVALID_PARAMETER_ID),
    NAMED_CODE (AAX_ERROR_INVALID_STRING_CONVERSION),
    NAMED_CODE (AAX_ERROR_INVALID_METER_INDEX),
    NAMED_CODE (AAX_ERROR_NULL_OBJECT),
    NAMED_CODE (AAX_ERROR_OLDER_VERSION),
    NAMED_CODE (AAX_ERROR_INVALID_CHUNK_INDEX),
    NAMED_CODE (AAX_ERROR_INVALID_CHUNK_ID),
    NAMED_CODE (AAX_ERROR_INCORRECT_CHUNK_SIZE),
    NAMED_CODE (AAX_ERROR_UNIMPLEMENTED),
    NAMED_CODE (AAX_ERROR_INVALID_PARAMETER_INDEX),
    NAMED_CODE (AAX_ERROR_NOT_INITIALIZED),
    NAMED_CODE (AAX_ERROR_ACF_ERROR),
    NAMED_CODE (AAX_ERROR_INVALID_METER_TYPE),
    NAMED_CODE (AAX_ERROR_CONTEXT_ALREADY_HAS_METERS),
    NAMED_CODE (AAX_ERROR_NULL_COMPONENT),
    NAMED_CODE (AAX_ERROR_PORT_ID_OUT_OF_RANGE),
    NAMED_CODE (AAX_ERROR_FIELD_TYPE_DOES_NOT_SUPPORT_DIRECT_ACCESS),
    NAMED_CODE (AAX_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS),
    NAMED_CODE (AAX_ERROR_FIFO_FULL),
    NAMED_CODE (AAX_ERROR_INITIALIZING_PACKET_STREAM_THREAD),
    NAMED_CODE (AAX_ERROR_POST_PACKET_FAILED),
    NAMED_CODE (AAX_RESULT_PACKET_STREAM_NOT_EMPTY),
    NAMED_CODE (AAX_RESULT_ADD_FIELD_UNSUPPORTED_FIELD_TYPE),
    NAMED_CODE (AAX_ERROR_MIXER_THREAD_FALLING_BEHIND),
    NAMED_CODE (AAX_ERROR_INVALID_FIELD_INDEX),
    NAMED_CODE (AAX_ERROR_MALFORMED_CHUNK),
    NAMED_CODE (AAX_ERROR_TOD_BEHIND),
    NAMED_CODE (AAX_RESULT_NEW_PACKET_POSTED),
    NAMED_CODE (AAX_ERROR_PLUGIN_NOT_AUTHORIZED),
    NAMED_CODE (AAX_ERROR_PLUGIN_NULL_PARAMETER),
    NAMED_CODE (AAX_ERROR_NOTIFICATION_FAILED),
    NAMED_CODE (AAX_ERROR_INVALID_VIEW_SIZE),
    NAMED_CODE (AAX_ERROR_SIGNED_INT_OVERFLOW),
    NAMED_CODE (AAX_ERROR_NO_COMPONENTS),
    NAMED_CODE (AAX_ERROR_DUPLICATE_EFFECT_ID),
    NAMED_CODE (AAX_ERROR_DUPLICATE_TYPE_ID),
    NAMED_CODE (AAX_ERROR_EMPTY_EFFECT_NAME),
    NAMED_CODE (AAX_ERROR_UNKNOWN_PLUGIN),
    NAMED_CODE (AAX_ERROR_PROPERTY_UNDEFINED),
    NAMED_CODE (AAX_ERROR_INVALID_PATH),
    NAMED_CODE (AAX_ERROR_UNKNOWN_ID),
    NAMED_CODE (AAX_ERROR_UNKNOWN_EXCEPTION),
    NAMED_CODE (AAX_ERROR_INVALID_ARGUMENT),
    NAMED_CODE (AAX_ERROR_NULL_ARGUMENT),
    NAMED_CODE (AAX_ERROR_INVALID_INTERNAL_DATA),
    NAMED_CODE (AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW),
};

#undef NAMED_CODE

TEST (AAX_Errors, NamedCodesRunWithoutGapsAndAreNamedByTheirConstant)
{
    // Fixing the count catches a row that was added or lost; with 46 rows the band checked runs
    // from -20001 down to -20046.
    ASSERT_EQ (std::size (namedCodes), 46u);

    for (size_t i = 0; i < std::size (namedCodes); ++i)
    {
        const auto& row = namedCodes[i];
        // Worked example: row 3 is AAX_ERROR_NULL_OBJECT and must equal -20001 - 3 = -20004. The
        // streamed text names the failing constant.
        EXPECT_EQ (row.constant, -20001 - static_cast<AAX_Result> (i)) << row.text;
        // The characters are compared, not the pointers, so the library may return any storage
        // that holds the same text.
        EXPECT_STREQ (AAX::ResultCodeName (row.constant), row.text);
    }
}

// Probes both sides of each band. -20000 and -20047 lie just outside the named codes. -20600 to
// -21000 inclusive answer the plug-in text, while their neighbours -20599 and -21001 do not. Zero
// is the only non-negative code with a name; 1, INT_MAX, INT_MIN and large negative hexadecimal
// values are all unknown.
TEST (AAX_Errors, NamesOutsideTheListAndTheBand)
{
    struct Row { AAX_Result code; const char* name; };

    const Row rows[] =
    {
        { 0,                                      "AAX_SUCCESS" },
        { -20000,                                 "<unknown error code>" },
        { -20047,                                 "<unknown error code>" },
        { -20051,                                 "<unknown error code>" },
        { -20599,                                 "<unknown error code>" },
        { -20600,                                 "plug-in defined error" },
        { -20800,                                 "plug-in defined error" },
        { -21000,                                 "plug-in defined error" },
        { -21001,                                 "<unknown error code>" },
        { -333,                                   "<unknown error code>" },
        { 1,                                      "<unknown error code>" },
        { static_cast<AAX_Result> (0x8000FFFF),   "<unknown error code>" },
        { static_cast<AAX_Result> (0x80000004),   "<unknown error code>" },
        { INT_MIN,                                "<unknown error code>" },
        { INT_MAX,                                "<unknown error code>" },
    };

    // The code is streamed so that a failing row shows which input it came from.
    for (const auto& row : rows)
        EXPECT_STREQ (AAX::ResultCodeName (row.code), row.name) << "code " << row.code;
}

TEST (AAX_Errors, DescribeResultGivesNameThenDecimalInParentheses)
{
    struct Row { AAX_Result code; const char* description; };

    const Row rows[] =
    {
        { 0,        "AAX_SUCCESS (0)" },
        { -20004,   "AAX_ERROR_NULL_OBJECT (-20004)" },
        { -20700,   "plug-in defined error (-20700)" },
        { INT_MIN,  "<unknown error code> (-2147483648)" },
        { INT_MAX,  "<unknown error code> (2147483647)" },
    };

    // Each description is the name from ResultCodeName, a space, then the decimal value in
    // parentheses. INT_MIN checks that the full-width signed value is printed.
    for (const auto& row : rows)
        EXPECT_EQ (AAX::DescribeResult (row.code), row.description);

    // ResultCodeNumber gives the decimal text alone, with a minus sign only for negative codes.
    EXPECT_EQ (AAX::ResultCodeNumber (-20004), "-20004");
    EXPECT_EQ (AAX::ResultCodeNumber (42), "42");
}
} // namespace
