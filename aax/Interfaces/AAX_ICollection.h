#pragma once

#include "AAX.h"

class AAX_IDescriptionHost;
class AAX_IEffectDescriptor;
class AAX_IPropertyMap;
class IACFUnknown;

/** The plug-in collection on which the module describes its effects during registration.

    Implemented by the library's collection proxy, which lives only during registration and
    owns every descriptor and property map made through it.
*/
class AAX_ICollection
{
public:
    virtual ~AAX_ICollection() = default;

    /** A new effect descriptor owned by the collection. */
    virtual AAX_IEffectDescriptor* NewDescriptor() = 0;

    virtual AAX_Result AddEffect (const char* effectId, const AAX_IEffectDescriptor* descriptor) = 0;
    virtual AAX_Result SetManufacturerName (const char* name) = 0;

    /** One package name; called once per name. */
    virtual AAX_Result AddPackageName (const char* name) = 0;

    virtual AAX_Result SetPackageVersion (uint32_t version) = 0;

    /** A new property map owned by the collection; may be null. */
    virtual AAX_IPropertyMap* MakePropertyMap() = 0;

    virtual AAX_Result AssignProperties (AAX_IPropertyMap* properties) = 0;

    /** The host's feature answers, or null when the host has none. */
    virtual AAX_IDescriptionHost* DescriptionHost() = 0;
    virtual const AAX_IDescriptionHost* HostDescriberConst() const = 0;

    /** The host's definition object, without an added reference. */
    virtual IACFUnknown* DefinitionInterface() const = 0;
};
