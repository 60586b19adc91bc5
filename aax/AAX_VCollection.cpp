/*
 * Presents the host's collection object to the plug-in's description code. The constructor holds
 * the raw host object, looks up a description host, and creates the host collection through the
 * host's factory. Effect descriptors and property maps made through the collection are kept in
 * owned lists and deleted in its destructor. AddEffect and AssignProperties unwrap the plug-in's
 * wrapper objects into the host interfaces beneath them before forwarding. Most methods simply
 * forward, with AAX_ERROR_NULL_OBJECT as the fallback.
 */
#include "Interfaces/AAX_VCollection.h"

#include "Interfaces/AAX_Errors.h"
#include "Interfaces/AAX_UIDs.h"
#include "Interfaces/AAX_VEffectDescriptor.h"
#include "Interfaces/AAX_VPropertyMap.h"

AAX_VCollection::AAX_VCollection (IACFUnknown* host)
{
    mHostObject.Hold (host);
    mDescriptionHost.QueryHost (host);
    // The created interface may be empty when the factory fails; the forwarding methods pass
    // AAX_ERROR_NULL_OBJECT as their fallback.
    mICollection.CreateThroughFactoryOf (host, AAXCLSID_Collection, AAXIID_Collection);
}

AAX_VCollection::~AAX_VCollection()
{
    // Descriptors first: what they made goes with them, before the collection's own maps.
    mEffectDescriptors.DeleteAll();
    // Anything Keep returned from the two lists is deleted here, so pointers from NewDescriptor or
    // MakePropertyMap must not outlive the collection.
    mPropertyMaps.DeleteAll();
}

//==============================================================================
AAX_IEffectDescriptor* AAX_VCollection::NewDescriptor()
{
    // Each descriptor gets the same held host object, so it can create its own host-side parts.
    return mEffectDescriptors.Keep (new AAX_VEffectDescriptor (mHostObject.Get()));
}

AAX_Result AAX_VCollection::AddEffect (const char* effectId, const AAX_IEffectDescriptor* descriptor)
{
    if (descriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    // Only descriptors of the AAX_VEffectDescriptor type carry a host descriptor; any other
    // implementation is forwarded as null.
    const auto* const proxy = dynamic_cast<const AAX_VEffectDescriptor*> (descriptor);
    IACFUnknown* const hostDescriptor = proxy != nullptr ? proxy->HostDescriptor() : nullptr;

    return mICollection.Forward (&AAX_IACFCollection::AddEffect, AAX_ERROR_NULL_OBJECT, effectId, hostDescriptor);
}

AAX_Result AAX_VCollection::SetManufacturerName (const char* name)   { return mICollection.Forward (&AAX_IACFCollection::SetManufacturerName, AAX_ERROR_NULL_OBJECT, name); }
AAX_Result AAX_VCollection::AddPackageName (const char* name)        { return mICollection.Forward (&AAX_IACFCollection::AddPackageName, AAX_ERROR_NULL_OBJECT, name); }
AAX_Result AAX_VCollection::SetPackageVersion (uint32_t version)     { return mICollection.Forward (&AAX_IACFCollection::SetPackageVersion, AAX_ERROR_NULL_OBJECT, version); }

AAX_IPropertyMap* AAX_VCollection::MakePropertyMap()
{
    return mPropertyMaps.Keep (AAX_VPropertyMap::CreateFromHost (mHostObject.Get()));
}

AAX_Result AAX_VCollection::AssignProperties (AAX_IPropertyMap* properties)
{
    // The wrapper map is unwrapped to the host interface it stands on before forwarding.
    return mICollection.Forward (&AAX_IACFCollection::SetProperties, AAX_ERROR_NULL_OBJECT, AAX_VPropertyMap::HostInterfaceOf (properties));
}

AAX_IDescriptionHost* AAX_VCollection::DescriptionHost()
{
    // Null when no description host was found, so callers must check the result before use.
    return mDescriptionHost.HasDescriptionHost() ? &mDescriptionHost : nullptr;
}

const AAX_IDescriptionHost* AAX_VCollection::HostDescriberConst() const
{
    return mDescriptionHost.HasDescriptionHost() ? &mDescriptionHost : nullptr;
}

IACFUnknown* AAX_VCollection::DefinitionInterface() const
{
    return mDescriptionHost.DefinitionInterface();
}
