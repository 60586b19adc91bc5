#pragma once

#include "AAX_HostReference.h"
#include "AAX_IACFCollection.h"
#include "AAX_ICollection.h"
#include "AAX_OwnedProxies.h"
#include "AAX_VDescriptionHost.h"

class AAX_VEffectDescriptor;
class AAX_VPropertyMap;

/** The library's proxy of the host's plug-in collection: what the registration hands to the
    describer.

    Built over the definition object the host passes to the registration, and destroyed before
    the registration returns; it owns every effect descriptor and property map made through
    it, which in turn own what they make, so destroying it deletes every description proxy of
    the registration.
*/
class AAX_VCollection  : public AAX_ICollection
{
public:
    /** Holds a reference on the host object, asks it for its description host and definition,
        and has its factory create the collection. Throws AAX::resultPointerError when the host
        grants its factory as null.
    */
    explicit AAX_VCollection (IACFUnknown* host);
    ~AAX_VCollection() override;

    /** A new effect descriptor over the same host object, owned by the collection. */
    AAX_IEffectDescriptor* NewDescriptor() override;

    /** AAX_ERROR_NULL_OBJECT for a null descriptor, without asking the host. */
    AAX_Result AddEffect (const char* effectId, const AAX_IEffectDescriptor* descriptor) override;

    AAX_Result SetManufacturerName (const char* name) override;
    AAX_Result AddPackageName (const char* name) override;
    AAX_Result SetPackageVersion (uint32_t version) override;
    AAX_IPropertyMap* MakePropertyMap() override;
    AAX_Result AssignProperties (AAX_IPropertyMap* properties) override;
    AAX_IDescriptionHost* DescriptionHost() override;
    const AAX_IDescriptionHost* HostDescriberConst() const override;
    IACFUnknown* DefinitionInterface() const override;

    /** The host's collection, without an added reference; the registration asks it for the
        plug-in definition it hands back to the host.
    */
    [[nodiscard]] IACFUnknown* HostCollection() const noexcept   { return mICollection.Get(); }

private:
    AAX::HostReference<IACFUnknown> mHostObject;
    AAX::HostReference<AAX_IACFCollection> mICollection;
    AAX_VDescriptionHost mDescriptionHost;
    AAX::OwnedProxies<AAX_VEffectDescriptor> mEffectDescriptors;
    AAX::OwnedProxies<AAX_VPropertyMap> mPropertyMaps;

    AAX_VCollection (const AAX_VCollection&) = delete;
    AAX_VCollection& operator= (const AAX_VCollection&) = delete;
};
