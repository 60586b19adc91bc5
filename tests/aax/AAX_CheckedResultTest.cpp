/*
 * Tests AAX_CheckedResult: AAX_SUCCESS passes silently. Any other code, given at construction or
 * by assignment, is traced once through host services at priority 0x4000000 and then thrown as
 * ResultError with that code. A rejected assignment leaves the current result at 0 and records the
 * code as the last error.
 */
#include <gtest/gtest.h>

#include <climits>

#include <AAX_CheckedResult.h>

#include "RecordingHostServices.h"

namespace
{
TEST (AAX_CheckedResult, SuccessNeitherTracesNorThrows)
{
    RecordingHostServices host;

    AAX_CheckedResult result (AAX_SUCCESS);
    EXPECT_NO_THROW (result = AAX_SUCCESS);

    EXPECT_EQ (result.CurrentResult(), 0);
    EXPECT_EQ (result.LastError(), 0);
    EXPECT_TRUE (host.traces.empty());
}

TEST (AAX_CheckedResult, AssignedFailureIsTracedOnceThenThrown)
{
    RecordingHostServices host;
    AAX_CheckedResult result (AAX_SUCCESS);

    try
    {
        result = AAX_ERROR_NULL_OBJECT;
        FAIL() << "an unaccepted code must throw";
    }
    catch (const AAX::Exception::ResultError& error)
    {
        EXPECT_EQ (error.mResultCode, -20004);
        EXPECT_EQ (error.Description(), "AAX_ERROR_NULL_OBJECT (-20004)");
    }

    ASSERT_EQ (host.traces.size(), 1u);
    EXPECT_EQ (host.traces[0].priority, 0x4000000);
    EXPECT_EQ (host.traces[0].text, "AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)");

    EXPECT_EQ (result.CurrentResult(), 0);
    EXPECT_EQ (result.LastError(), -20004);
}

TEST (AAX_CheckedResult, EveryCodeButSuccessIsRejectedAtConstruction)
{
    // Positive, large negative and INT_MIN codes are all included, so rejection does not depend on
    // the sign or size of the code.
    const AAX_Result rejected[] = { AAX_ERROR_UNIMPLEMENTED, 1, -20700, static_cast<AAX_Result> (0x80000004), INT_MIN };

    for (const auto code : rejected)
    {
        RecordingHostServices host;

        try
        {
            const AAX_CheckedResult result (code);
            ADD_FAILURE() << "code " << code << " was accepted";
        }
        catch (const AAX::Exception::ResultError& error)
        {
            EXPECT_EQ (error.mResultCode, code);
        }

        EXPECT_EQ (host.traces.size(), 1u) << "code " << code;
    }
}

TEST (AAX_CheckedResult, ThrowsWithoutHostServicesToo)
{
    // No RecordingHostServices is in scope, so no host services are installed, and the throw must
    // happen without a trace.
    ASSERT_EQ (AAX::hostServices, nullptr);
    EXPECT_THROW ({ const AAX_CheckedResult result (AAX_ERROR_NULL_ARGUMENT); }, AAX::Exception::ResultError);
}
} // namespace
