#pragma once

#include "AAX_HostReference.h"
#include "AAX_IACFHostServices.h"
#include "AAX_IHostServices.h"

/** The library's proxy of the host's trace and assertion services.

    The module keeps exactly one, from its start-up to its shut-down (AAX::SetHostServices).
    Its three versions are created through the host object's factory; without the factory the
    proxy has no versions and every report is dropped.
*/
class AAX_VHostServices  : public AAX_IHostServices
{
public:
    /** Has the host create the service object once per version. Throws
        AAX::resultPointerError when the host grants its factory but hands back null.
    */
    explicit AAX_VHostServices (IACFUnknown* host);
    ~AAX_VHostServices() override = default;

    AAX_Result ReportAssertion (const char* file, int32_t line, const char* expression, int32_t flags) override;
    AAX_Result WriteTrace (int32_t priority, const char* text) override;
    AAX_Result HostOpA() override;

private:
    AAX::HostReference<AAX_IACFHostServices> mIHostServices;
    AAX::HostReference<AAX_IACFHostServices_V2> mIHostServicesV2;
    AAX::HostReference<AAX_IACFHostServices_V3> mIHostServicesV3;

    AAX_VHostServices (const AAX_VHostServices&) = delete;
    AAX_VHostServices& operator= (const AAX_VHostServices&) = delete;
};

namespace AAX
{
    /** Starts or ends the module's host services: with a host object and none yet, builds the
        proxy over it; with null and a proxy, deletes it (its references go back to the host).
        Anything else changes nothing, so a second start-up keeps the first proxy.
        A proxy whose construction throws is not kept; the exception goes to the caller.
    */
    void SetHostServices (IACFUnknown* host);
} // namespace AAX
