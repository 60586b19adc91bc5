/*
 * Gives the library access to the host's services: the constructor reaches them through the host's
 * object factory, creating one object per service version, and each method forwards to the version
 * that has its operation. SetHostServices keeps one such object in the shared hostServices
 * pointer, creating it for the first non-null host and deleting it when called with null.
 */
#include "Interfaces/AAX_VHostServices.h"

#include <utility>

#include "Interfaces/AAX_Assert.h"
#include "Interfaces/AAX_UIDs.h"

AAX_VHostServices::AAX_VHostServices (IACFUnknown* host)
{
    if (host == nullptr)
        return;

    AAX::HostReference<HostObjectFactory> factory;

    // Only a result of exactly 0 goes on; any other leaves all three versions empty, so tracing
    // and assertion reports return AAX_ERROR_NULL_OBJECT.
    if (factory.Query (host, AAXIID_HostObjectFactory) != 0)
        return;

    auto& creator = factory.Guarded();

    // Each version is created on its own: a host may offer any of them without the others.
    mIHostServices.Create (creator, AAXCLSID_HostServices, AAXIID_HostServices);
    mIHostServicesV2.Create (creator, AAXCLSID_HostServices, AAXIID_HostServicesV2);
    mIHostServicesV3.Create (creator, AAXCLSID_HostServices, AAXIID_HostServicesV3);
}

AAX_Result AAX_VHostServices::ReportAssertion (const char* file, int32_t line, const char* expression, int32_t flags)
{
    return mIHostServicesV3.Forward (&AAX_IACFHostServices_V3::ReportAssertion, AAX_ERROR_NULL_OBJECT, file, line, expression, flags);
}

AAX_Result AAX_VHostServices::WriteTrace (int32_t priority, const char* text)
{
    return mIHostServices.Forward (&AAX_IACFHostServices::WriteTrace, AAX_ERROR_NULL_OBJECT, priority, text);
}

AAX_Result AAX_VHostServices::HostOpA()
{
    return mIHostServicesV2.Forward (&AAX_IACFHostServices_V2::HostOpA, AAX_ERROR_UNIMPLEMENTED);
}

//==============================================================================
namespace AAX
{
void SetHostServices (IACFUnknown* host)
{
    // A second host while one is installed is ignored, and null while none is installed does
    // nothing.
    if (hostServices == nullptr && host != nullptr)
    {
        hostServices = new AAX_VHostServices (host);
    }
    else if (hostServices != nullptr && host == nullptr)
    {
        delete std::exchange (hostServices, nullptr);
    }
}
} // namespace AAX
