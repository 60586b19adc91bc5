#pragma once

#include "AAX.h"

/** The host's trace and assertion services, as the library sees them.

    Implemented by the library's host-services proxy, which forwards to whichever versions of
    the host's service interface the host offers. The module keeps one instance for its whole
    life (AAX::hostServices); the library's traces and assertion reports go through it.
*/
class AAX_IHostServices
{
public:
    virtual ~AAX_IHostServices() = default;

    /** Reports a failed assertion: source path, line, expression text and flags (always 1). */
    virtual AAX_Result ReportAssertion (const char* file, int32_t line, const char* expression, int32_t flags) = 0;

    /** Writes one line of text to the host's log at the given priority. */
    virtual AAX_Result WriteTrace (int32_t priority, const char* text) = 0;

    /** Placeholder for a host service the library does not use. */
    virtual AAX_Result HostOpA() = 0;
};
