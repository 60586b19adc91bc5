#include "Interfaces/AAX_Assert.h"

#include <cstdarg>
#include <cstdio>

namespace AAX
{
AAX_IHostServices* hostServices = nullptr;

AAX_Result TraceMessage (int32_t priority, const char* format, ...)
{
    // Read once: the pointer may be cleared by shut-down, and this call must use one value.
    auto* const services = hostServices;

    if (services == nullptr)
        return AAX_SUCCESS;

    if (format == nullptr)
        return resultTraceFormatFailed;

    // The host's log takes one line; longer texts are cut, which is not an error.
    char text[512];

    va_list arguments;
    va_start (arguments, format);
    const auto count = std::vsnprintf (text, sizeof (text), format, arguments);
    va_end (arguments);

    if (count < 0)
        return resultTraceFormatFailed;

    return services->WriteTrace (priority, text);
}

void ReportAssertion (const char* file, int32_t line, const char* expression)
{
    if (auto* const services = hostServices)
        services->ReportAssertion (file, line, expression, assertionFlags);
}
} // namespace AAX
