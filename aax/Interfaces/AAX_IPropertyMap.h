#pragma once

#include "AAX_Enums.h"

class IACFUnknown;

/** Typed property values attached to a descriptor, or read from a host feature.

    Implemented by the library's property-map proxy over the host's property map. Maps made by
    a collection or descriptor belong to their maker; a map returned for a host feature belongs
    to the caller.
*/
class AAX_IPropertyMap
{
public:
    virtual ~AAX_IPropertyMap() = default;

    /** True, with the value in out, when the host has the property. */
    virtual AAX_CBoolean GetProperty (AAX_EProperty property, AAX_CPropertyValue* out) const = 0;

    /** True, with the pointer in out, when the property holds a pointer. */
    virtual AAX_CBoolean ReadPointer (AAX_EProperty property, const void** out) const = 0;

    /** Sets a property; stem-format properties are checked before they reach the host. */
    virtual AAX_Result AddProperty (AAX_EProperty property, AAX_CPropertyValue value) = 0;

    /** Sets a property to a pointer to constant data. */
    virtual AAX_Result WritePointerConst (AAX_EProperty property, const void* value) = 0;

    /** Sets a property to a pointer. */
    virtual AAX_Result WritePointer (AAX_EProperty property, const void* value) = 0;

    /** Removes a property. */
    virtual AAX_Result RemoveValue (AAX_EProperty property) = 0;

    /** Placeholder for a host operation the library does not use. */
    virtual AAX_Result HostOpA() = 0;

    /** Placeholder for a host operation the library does not use. */
    virtual AAX_CBoolean HostOpB() const = 0;

    /** The newest host interface version the map holds, or null. */
    virtual IACFUnknown* HostInterface() const = 0;
};
