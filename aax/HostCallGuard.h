#pragma once

#include <exception>

#include "Interfaces/AAX_Assert.h"
#include "Interfaces/AAX_Exception.h"

namespace AAX
{
/** Runs an operation the host calls so that no exception reaches the host, which could not
    take one: whatever the operation throws is traced under its name and answered with
    AAX_ERROR_UNKNOWN_EXCEPTION.
*/
template <typename Operation>
AAX_Result GuardHostCall (const char* name, Operation&& operation) noexcept
{
    try
    {
        return operation();
    }
    catch (const std::exception& error)
    {
        TraceMessage (tracePriorityNormal, "%s ERROR: %s", name, error.what());
    }
    catch (const Exception::Any& error)
    {
        TraceMessage (tracePriorityNormal, "%s ERROR: %s", name, error.Description().c_str());
    }
    catch (...)
    {
        TraceMessage (tracePriorityNormal, "%s ERROR: unknown exception", name);
    }

    return AAX_ERROR_UNKNOWN_EXCEPTION;
}
} // namespace AAX
