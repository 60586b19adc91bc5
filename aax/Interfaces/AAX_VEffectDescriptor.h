#pragma once

#include "AAX_HostReference.h"
#include "AAX_IACFEffectDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_OwnedProxies.h"

class AAX_VComponentDescriptor;
class AAX_VPropertyMap;

/** The library's proxy of the host's record of one effect.

    Made and owned by the collection; owns the component descriptors and property maps made
    through it. Holds a reference on the collection's host object while it lives.
*/
class AAX_VEffectDescriptor  : public AAX_IEffectDescriptor
{
public:
    /** Throws AAX::resultPointerError when the host grants its factory as null. */
    explicit AAX_VEffectDescriptor (IACFUnknown* host);
    ~AAX_VEffectDescriptor() override;

    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent (AAX_IComponentDescriptor* component) override;
    AAX_Result AddName (const char* name) override;
    AAX_Result AddCategory (uint32_t categoryBits) override;
    AAX_Result HostOpA() override;
    AAX_Result AddProcPtr (void* procedure, AAX_CProcPtrID selector) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result AssignProperties (AAX_IPropertyMap* properties) override;
    AAX_Result HostOpB() override;
    AAX_Result AddMeterDescription (AAX_CTypeID meterId, const char* name, AAX_IPropertyMap* properties) override;
    AAX_Result HostOpC() override;

    /** The host's descriptor (version 1), without an added reference. */
    [[nodiscard]] IACFUnknown* HostDescriptor() const noexcept   { return mIEffectDescriptor.Get(); }

private:
    AAX::HostReference<IACFUnknown> mHostObject;
    AAX::HostReference<AAX_IACFEffectDescriptor> mIEffectDescriptor;
    AAX::HostReference<AAX_IACFEffectDescriptor_V2> mIEffectDescriptorV2;
    AAX::OwnedProxies<AAX_VComponentDescriptor> mComponentDescriptors;
    AAX::OwnedProxies<AAX_VPropertyMap> mPropertyMaps;

    AAX_VEffectDescriptor (const AAX_VEffectDescriptor&) = delete;
    AAX_VEffectDescriptor& operator= (const AAX_VEffectDescriptor&) = delete;
};
