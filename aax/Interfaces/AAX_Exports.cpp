/*  The module's seven entry points, which the AAX host finds by name. Included once, into
    the translation unit that holds JUCE's AAX wrapper (which defines the describer the
    registration calls), so the module gets them wherever the wrapper is compiled.

    Each body runs inside a catch-all: no exception ever crosses into the host.
*/

#include <cstdint>

#include "AAX.h"
#include "AAX_Errors.h"
#include "AAX_Registration.h"
#include "AAX_VHostServices.h"
#include "CACFUnknown.h"

#if defined (_WIN32)
 #define AAX_MODULE_EXPORT __declspec (dllexport)
#else
 #define AAX_MODULE_EXPORT __attribute__ ((visibility ("default")))
#endif

namespace AAX
{
namespace Exports
{
    /** What an entry point answers when its body lets an exception escape. */
    inline constexpr int32_t resultUnexpected = static_cast<int32_t> (0x8000FFFF);

    /** The SDK version value the host reads: 0x00000204 in the high half, 0x013449E0 in the low. */
    inline constexpr uint64_t sdkVersion = 0x00000204013449E0ull;

    template <typename Body>
    int32_t Guarded (Body body) noexcept
    {
        try
        {
            return body();
        }
        catch (...)
        {
            return resultUnexpected;
        }
    }
} // namespace Exports
} // namespace AAX

extern "C"
{
/** The number of live library objects: 0 when the module may be unloaded. */
AAX_MODULE_EXPORT int32_t ACFCanUnloadNow (IACFUnknown*)
{
    return AAX::Exports::Guarded ([] { return static_cast<int32_t> (AAX::liveObjectCount.load()); });
}

/** The module makes no class factory: null and AAX_ERROR_UNIMPLEMENTED. */
AAX_MODULE_EXPORT int32_t ACFGetClassFactory (IACFUnknown*, const AAX_GUID&, const AAX_GUID&, void** factory)
{
    return AAX::Exports::Guarded ([factory]
    {
        if (factory == nullptr)
            return static_cast<int32_t> (AAX_ERROR_NULL_ARGUMENT);

        *factory = nullptr;
        return static_cast<int32_t> (AAX_ERROR_UNIMPLEMENTED);
    });
}

AAX_MODULE_EXPORT int32_t ACFGetSDKVersion (uint64_t* version)
{
    return AAX::Exports::Guarded ([version]
    {
        if (version == nullptr)
            return static_cast<int32_t> (AAX_ERROR_NULL_ARGUMENT);

        *version = AAX::Exports::sdkVersion;
        return static_cast<int32_t> (AAX_SUCCESS);
    });
}

/** The module registers no component of its own: null and success. */
AAX_MODULE_EXPORT int32_t ACFRegisterComponent (IACFUnknown*, const AAX_GUID&, void** component)
{
    return AAX::Exports::Guarded ([component]
    {
        if (component == nullptr)
            return static_cast<int32_t> (AAX_ERROR_NULL_ARGUMENT);

        *component = nullptr;
        return static_cast<int32_t> (AAX_SUCCESS);
    });
}

AAX_MODULE_EXPORT int32_t ACFRegisterPlugin (IACFUnknown* hostDefinition, IACFUnknown** pluginDefinition)
{
    return AAX::Exports::Guarded ([=] { return AAXRegisterPlugin (hostDefinition, pluginDefinition); });
}

AAX_MODULE_EXPORT int32_t ACFShutdown (IACFUnknown*)
{
    return AAX::Exports::Guarded ([]
    {
        AAX::SetHostServices (nullptr);
        return static_cast<int32_t> (AAX_SUCCESS);
    });
}

AAX_MODULE_EXPORT int32_t ACFStartup (IACFUnknown* host)
{
    return AAX::Exports::Guarded ([host]
    {
        AAX::SetHostServices (host);
        return static_cast<int32_t> (AAX_SUCCESS);
    });
}
} // extern "C"
