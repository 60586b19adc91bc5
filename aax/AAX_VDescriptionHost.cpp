/*
 * Gives access to the host's description interfaces and to feature information: QueryHost records
 * the description-host and definition interfaces, AcquireFeatureProperties asks the description
 * host for a feature object and wraps it in AAX_VFeatureInfo, and that proxy's AcquireProperties
 * wraps the feature's property map through AAX_VPropertyMap::CreateOverObject. Each step returns
 * null when the interface it needs is missing or the host refuses.
 */
#include "Interfaces/AAX_VDescriptionHost.h"

#include "Interfaces/AAX_Errors.h"
#include "Interfaces/AAX_UIDs.h"
#include "Interfaces/AAX_VPropertyMap.h"

void AAX_VDescriptionHost::QueryHost (IACFUnknown* host)
{
    mIDescriptionHost.Query (host, AAXIID_DescriptionHost);
    mIDefinition.Query (host, AAXIID_Definition);
}

const AAX_IFeatureInfo* AAX_VDescriptionHost::AcquireFeatureProperties (const AAX_GUID& featureId) const
{
    if (! mIDescriptionHost)
        return nullptr;

    // The host hands the feature object out with a reference for us; it goes back once the
    // proxy has taken references of its own.
    AAX::HostReference<IACFUnknown> featureObject;
    IACFUnknown* handedOut = nullptr;
    const auto result = mIDescriptionHost.Get()->AcquireFeatureProperties (featureId, &handedOut);
    featureObject.Adopt (handedOut);

    if (result != 0 || ! featureObject)
        return nullptr;

    return new AAX_VFeatureInfo (featureId, featureObject.Get());
}

//==============================================================================
AAX_VFeatureInfo::AAX_VFeatureInfo (const AAX_GUID& featureId, IACFUnknown* featureObject)
    : mFeatureId (featureId)
{
    mIFeatureInfo.Query (featureObject, AAXIID_FeatureInfo);
}

AAX_Result AAX_VFeatureInfo::SupportLevel (AAX_ESupportLevel& level) const
{
    return mIFeatureInfo.Forward (&AAX_IACFFeatureInfo::SupportLevel, AAX_ERROR_NULL_OBJECT, reinterpret_cast<int32_t*> (&level));
}

const AAX_IPropertyMap* AAX_VFeatureInfo::AcquireProperties() const
{
    if (! mIFeatureInfo)
        return nullptr;

    AAX::HostReference<IACFUnknown> mapObject;
    IACFUnknown* handedOut = nullptr;
    const auto result = mIFeatureInfo.Get()->AcquireProperties (&handedOut);
    mapObject.Adopt (handedOut);

    // As in AcquireFeatureProperties, the map is wrapped only on a zero result with a non-null
    // object; the returned map is newly allocated and belongs to the caller.
    if (result != 0 || ! mapObject)
        return nullptr;

    return AAX_VPropertyMap::CreateOverObject (mapObject.Get());
}
