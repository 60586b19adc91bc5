/*
 * Describes an effect to the host through a descriptor object the host creates. The constructor
 * keeps the host object and creates the descriptor through it; the Add and Assign methods forward
 * to that descriptor, turning component and property-map proxies into their host interfaces first.
 * Component descriptors and property maps made through this object are kept in two owned lists and
 * deleted when it is destroyed, so they may be used only while it lives.
 */
#include "Interfaces/AAX_VEffectDescriptor.h"

#include "Interfaces/AAX_Errors.h"
#include "Interfaces/AAX_UIDs.h"
#include "Interfaces/AAX_VComponentDescriptor.h"
#include "Interfaces/AAX_VPropertyMap.h"

AAX_VEffectDescriptor::AAX_VEffectDescriptor (IACFUnknown* host)
{
    mHostObject.Hold (host);
    mIEffectDescriptor.CreateThroughFactoryOf (host, AAXCLSID_EffectDescriptor, AAXIID_EffectDescriptor);

    // V2 is looked up on the created descriptor, not on the host, and only when creation
    // succeeded.
    if (mIEffectDescriptor)
        mIEffectDescriptorV2.Query (mIEffectDescriptor.Get(), AAXIID_EffectDescriptorV2);
}

AAX_VEffectDescriptor::~AAX_VEffectDescriptor()
{
    // Callers must not delete the proxies they received from NewComponentDescriptor or
    // NewPropertyMap; they are deleted here.
    mComponentDescriptors.DeleteAll();
    mPropertyMaps.DeleteAll();
}

//==============================================================================
AAX_IComponentDescriptor* AAX_VEffectDescriptor::NewComponentDescriptor()
{
    return mComponentDescriptors.Keep (new AAX_VComponentDescriptor (mHostObject.Get()));
}

AAX_Result AAX_VEffectDescriptor::AddComponent (AAX_IComponentDescriptor* component)
{
    const auto* const proxy = dynamic_cast<const AAX_VComponentDescriptor*> (component);
    // A component that is null or was not made as an AAX_VComponentDescriptor reaches the host as
    // a null descriptor instead of being rejected here.
    IACFUnknown* const hostComponent = proxy != nullptr ? proxy->HostDescriptor() : nullptr;

    return mIEffectDescriptor.Forward (&AAX_IACFEffectDescriptor::AddComponent, AAX_ERROR_NULL_OBJECT, hostComponent);
}

AAX_Result AAX_VEffectDescriptor::AddName (const char* name)           { return mIEffectDescriptor.Forward (&AAX_IACFEffectDescriptor::AddName, AAX_ERROR_NULL_OBJECT, name); }
AAX_Result AAX_VEffectDescriptor::AddCategory (uint32_t categoryBits)  { return mIEffectDescriptor.Forward (&AAX_IACFEffectDescriptor::AddCategory, AAX_ERROR_NULL_OBJECT, categoryBits); }
AAX_Result AAX_VEffectDescriptor::HostOpA()                            { return mIEffectDescriptor.Forward (&AAX_IACFEffectDescriptor::HostOpA, AAX_ERROR_NULL_OBJECT); }

AAX_Result AAX_VEffectDescriptor::AddProcPtr (void* procedure, AAX_CProcPtrID selector)
{
    return mIEffectDescriptor.Forward (&AAX_IACFEffectDescriptor::AddProcPtr, AAX_ERROR_NULL_OBJECT, procedure, selector);
}

AAX_IPropertyMap* AAX_VEffectDescriptor::NewPropertyMap()
{
    // CreateFromHost returns null when the host is null or offers no object factory interface.
    return mPropertyMaps.Keep (AAX_VPropertyMap::CreateFromHost (mHostObject.Get()));
}

AAX_Result AAX_VEffectDescriptor::AssignProperties (AAX_IPropertyMap* properties)
{
    return mIEffectDescriptor.Forward (&AAX_IACFEffectDescriptor::SetProperties, AAX_ERROR_NULL_OBJECT, AAX_VPropertyMap::HostInterfaceOf (properties));
}

AAX_Result AAX_VEffectDescriptor::HostOpB()   { return mIEffectDescriptor.Forward (&AAX_IACFEffectDescriptor::HostOpB, AAX_ERROR_NULL_OBJECT); }

AAX_Result AAX_VEffectDescriptor::AddMeterDescription (AAX_CTypeID meterId, const char* name, AAX_IPropertyMap* properties)
{
    return mIEffectDescriptor.Forward (&AAX_IACFEffectDescriptor::AddMeterDescription, AAX_ERROR_NULL_OBJECT,
                                       meterId, name, AAX_VPropertyMap::HostInterfaceOf (properties));
}

AAX_Result AAX_VEffectDescriptor::HostOpC()   { return mIEffectDescriptorV2.Forward (&AAX_IACFEffectDescriptor_V2::HostOpC, AAX_ERROR_UNIMPLEMENTED); }
