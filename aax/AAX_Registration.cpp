#include "Interfaces/AAX_Registration.h"

#include <exception>

#include "Interfaces/AAX_Assert.h"
#include "Interfaces/AAX_CheckedResult.h"
#include "Interfaces/AAX_UIDs.h"
#include "Interfaces/AAX_VCollection.h"

/** The describer: records the module's effects on the collection and answers 0 on success.
    JUCE's AAX wrapper defines it, with this declaration of its own.
*/
AAX_Result GetEffectDescriptions (AAX_ICollection* collection);

namespace
{
/** Describes the plug-in and hands out its definition; throws on every failure. */
void DescribeAndHandOut (IACFUnknown* hostDefinition, IACFUnknown** pluginDefinition)
{
    AAX_VCollection collection (hostDefinition);
    AAX_CheckedResult result (GetEffectDescriptions (&collection));

    // A host that fails the query keeps nothing it may have handed out; the caller gets null.
    AAX::HostReference<IACFUnknown> definition;
    const auto queried = definition.Query (collection.HostCollection(), AAXIID_PluginDefinition);

    if (collection.HostCollection() == nullptr || queried != 0 || ! definition)
        result = AAX_ERROR_NULL_OBJECT;

    *pluginDefinition = definition.Relinquish();
}
} // namespace

AAX_Result AAXRegisterPlugin (IACFUnknown* hostDefinition, IACFUnknown** pluginDefinition)
{
    if (pluginDefinition == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // The host never finds anything but a definition or null there, whatever fails.
    *pluginDefinition = nullptr;

    constexpr const char* caught = "AAXRegisterPlugin exception caught: %s";

    try
    {
        DescribeAndHandOut (hostDefinition, pluginDefinition);
        return AAX_SUCCESS;
    }
    catch (const AAX::Exception::ResultError& error)
    {
        AAX::TraceMessage (AAX::tracePriorityNormal, caught, error.Description().c_str());
        return error.mResultCode;
    }
    catch (const AAX::Exception::Any& error)
    {
        AAX::TraceMessage (AAX::tracePriorityNormal, caught, error.Description().c_str());
    }
    catch (const std::exception& error)
    {
        AAX::TraceMessage (AAX::tracePriorityNormal, caught, error.what());
    }
    catch (...)
    {
        AAX::TraceMessage (AAX::tracePriorityNormal, caught, "unknown");
    }

    return AAX_ERROR_UNKNOWN_EXCEPTION;
}
