#pragma once

#include "AAX_HostReference.h"
#include "AAX_IACFCollection.h"
#include "AAX_IDescriptionHost.h"
#include "AAX_IFeatureInfo.h"

/** The library's proxy of the host's answers to feature queries, embedded in the collection.

    Holds the description host and the definition object, both asked of the definition object
    the host hands to the registration.
*/
class AAX_VDescriptionHost  : public AAX_IDescriptionHost
{
public:
    AAX_VDescriptionHost() = default;
    ~AAX_VDescriptionHost() override = default;

    /** Asks the host object for the description host, then for the definition. */
    void QueryHost (IACFUnknown* host);

    /** A new feature-information proxy (the caller deletes it), or null when the host has no
        description host or no answer for the feature.
    */
    const AAX_IFeatureInfo* AcquireFeatureProperties (const AAX_GUID& featureId) const override;

    [[nodiscard]] bool HasDescriptionHost() const noexcept   { return static_cast<bool> (mIDescriptionHost); }

    /** The host's definition object, without an added reference. */
    [[nodiscard]] IACFUnknown* DefinitionInterface() const noexcept   { return mIDefinition.Get(); }

private:
    AAX::HostReference<AAX_IACFDescriptionHost> mIDescriptionHost;
    AAX::HostReference<IACFUnknown> mIDefinition;

    AAX_VDescriptionHost (const AAX_VDescriptionHost&) = delete;
    AAX_VDescriptionHost& operator= (const AAX_VDescriptionHost&) = delete;
};

/** The library's proxy of the host's support for one feature; owned by whoever acquired it. */
class AAX_VFeatureInfo  : public AAX_IFeatureInfo
{
public:
    /** Over the host's feature object, which keeps its own references. */
    AAX_VFeatureInfo (const AAX_GUID& featureId, IACFUnknown* featureObject);
    ~AAX_VFeatureInfo() override = default;

    AAX_Result SupportLevel (AAX_ESupportLevel& level) const override;

    /** A new map of the feature's properties (the caller deletes it), or null. */
    const AAX_IPropertyMap* AcquireProperties() const override;

    const AAX_GUID& FeatureId() const override   { return mFeatureId; }

private:
    AAX_GUID mFeatureId;
    AAX::HostReference<AAX_IACFFeatureInfo> mIFeatureInfo;

    AAX_VFeatureInfo (const AAX_VFeatureInfo&) = delete;
    AAX_VFeatureInfo& operator= (const AAX_VFeatureInfo&) = delete;
};
