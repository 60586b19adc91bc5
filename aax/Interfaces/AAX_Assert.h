#pragma once

#include "AAX_Errors.h"
#include "AAX_IHostServices.h"

#if defined (__GNUC__)
 #define AAX_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__ ((format (printf, formatIndex, firstArgument)))
#else
 #define AAX_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

namespace AAX
{
    /** The module's host services: null until the module's start-up sets it and again after
        its shut-down. Set and cleared without a lock, before and after the host uses the module;
        traces and assertion reports do nothing while it is null.
    */
    extern AAX_IHostServices* hostServices;

    /** Priority of the trace written when a checked result throws. */
    inline constexpr int32_t tracePriorityCheckedResult = 0x4000000;

    /** Priority of every other trace of the library. */
    inline constexpr int32_t tracePriorityNormal = 0x8000000;

    /** The result of a trace whose text could not be formatted. */
    inline constexpr AAX_Result resultTraceFormatFailed = -20051;

    /** Formats a printf-style text (cut to 511 characters) and writes it to the host's log.

        Returns 0 without host services (nothing is formatted then), -20051 when the text
        cannot be formatted (also for a null format), and otherwise the host's result.
        Runs on any thread; allocates nothing.
    */
    AAX_Result TraceMessage (int32_t priority, const char* format, ...) AAX_PRINTF_FORMAT (2, 3);

    /** The flags every assertion report of the library carries. */
    inline constexpr int32_t assertionFlags = 1;

    /** Hands a failed check (source path, line, expression text) to the host's assertion
        service; nothing happens without host services. The caller carries on either way.
    */
    void ReportAssertion (const char* file, int32_t line, const char* expression);
} // namespace AAX
