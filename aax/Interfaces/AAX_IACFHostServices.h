#pragma once

#include "IACFUnknown.h"

/** The host's trace and assertion services, version by version.

    Implemented by the host, created through its object factory once per version. The library
    calls the slots by entry number, noted beside each one.
*/
class AAX_IACFHostServices  : public IACFUnknown
{
public:
    /*  3 */ virtual int32_t UnusedEntry3Placeholder() = 0;
    /*  4 */ virtual int32_t WriteTrace (int32_t priority, const char* text) = 0;

protected:
    ~AAX_IACFHostServices() = default;
};

class AAX_IACFHostServices_V2  : public AAX_IACFHostServices
{
public:
    /*  5 */ virtual int32_t HostOpA() = 0;

protected:
    ~AAX_IACFHostServices_V2() = default;
};

class AAX_IACFHostServices_V3  : public AAX_IACFHostServices_V2
{
public:
    /*  6 */ virtual int32_t ReportAssertion (const char* file, int32_t line, const char* expression, int32_t flags) = 0;

protected:
    ~AAX_IACFHostServices_V3() = default;
};
