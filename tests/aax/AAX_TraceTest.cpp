/*
 * Exercises AAX::TraceMessage. Without host services it sends nothing and succeeds. With a
 * recording host it formats printf-style, passes the priority through and returns the host's
 * result. It also cuts long text and reports unformattable input as -20051 without sending
 * anything.
 */
#include <gtest/gtest.h>

#include <string>

#include <AAX_Assert.h>

#include "RecordingHostServices.h"

namespace
{
TEST (AAX_Trace, WithoutHostServicesNothingIsSentAndTheResultIsSuccess)
{
    // Precondition: no earlier test in this binary has left host services set.
    ASSERT_EQ (AAX::hostServices, nullptr);
    EXPECT_EQ (AAX::TraceMessage (AAX::tracePriorityNormal, "value %d", 3), AAX_SUCCESS);
    EXPECT_EQ (AAX::TraceMessage (AAX::tracePriorityNormal, nullptr), AAX_SUCCESS);
}

TEST (AAX_Trace, FormattedTextReachesTheHostWithItsPriorityAndResult)
{
    RecordingHostServices host;
    host.scriptedResult = AAX_ERROR_NULL_OBJECT;

    // The host's scripted result, -20004, is returned unchanged rather than replaced by success.
    EXPECT_EQ (AAX::TraceMessage (0x8000000, "AAXRegisterPlugin exception caught: %s (%d)", "boom", 7), -20004);

    ASSERT_EQ (host.traces.size(), 1u);
    EXPECT_EQ (host.traces[0].priority, 0x8000000);
    EXPECT_EQ (host.traces[0].text, "AAXRegisterPlugin exception caught: boom (7)");
}

TEST (AAX_Trace, LongTextsAreCutToTheFirst511Characters)
{
    struct Row { size_t length; size_t received; };
    // Boundary rows around the limit: texts of 511 characters or fewer arrive whole, while 512 and
    // 600 lose everything from the 512th character on.
    const Row rows[] = { { 0, 0 }, { 510, 510 }, { 511, 511 }, { 512, 511 }, { 600, 511 } };

    for (const auto& row : rows)
    {
        RecordingHostServices host;
        std::string text;

        // Cycling letters make a cut at the wrong place show up in the compared text.
        for (size_t i = 0; i < row.length; ++i)
            text += static_cast<char> ('a' + i % 26);

        EXPECT_EQ (AAX::TraceMessage (AAX::tracePriorityNormal, "%s", text.c_str()), AAX_SUCCESS);

        ASSERT_EQ (host.traces.size(), 1u);
        EXPECT_EQ (host.traces[0].text, text.substr (0, row.received)) << "length " << row.length;
    }
}

TEST (AAX_Trace, UnformattableTextIsReportedAndNotSent)
{
    RecordingHostServices host;

    // With a host, a null format is a failure, whereas with no host it succeeds. -20051 is outside
    // the named codes and has no name.
    EXPECT_EQ (AAX::TraceMessage (AAX::tracePriorityNormal, nullptr), -20051);

   #if defined (__GLIBC__)
    // In the "C" locale a wide character outside ASCII has no narrow form: formatting fails.
    EXPECT_EQ (AAX::TraceMessage (AAX::tracePriorityNormal, "%ls", L"\u00e9"), -20051);
   #endif

    EXPECT_TRUE (host.traces.empty());
}
} // namespace
