#pragma once

#include "AAX_Enums.h"

class AAX_IComponentDescriptor;
class AAX_IPropertyMap;

/** Describes one effect: its names, category, creation routines, meters and components.

    Implemented by the library's effect-descriptor proxy; owned by the collection that made it.
*/
class AAX_IEffectDescriptor
{
public:
    virtual ~AAX_IEffectDescriptor() = default;

    /** A new component descriptor owned by this descriptor. */
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;

    virtual AAX_Result AddComponent (AAX_IComponentDescriptor* component) = 0;

    /** One name variant; called once per variant. */
    virtual AAX_Result AddName (const char* name) = 0;

    virtual AAX_Result AddCategory (uint32_t categoryBits) = 0;

    /** Placeholder for a host operation the library does not use. */
    virtual AAX_Result HostOpA() = 0;

    /** Records a creation routine under its selector (kAAX_ProcPtrID_Create_...). */
    virtual AAX_Result AddProcPtr (void* procedure, AAX_CProcPtrID selector) = 0;

    /** A new property map owned by this descriptor. */
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;

    virtual AAX_Result AssignProperties (AAX_IPropertyMap* properties) = 0;

    /** Placeholder for a host operation the library does not use. */
    virtual AAX_Result HostOpB() = 0;

    virtual AAX_Result AddMeterDescription (AAX_CTypeID meterId, const char* name, AAX_IPropertyMap* properties) = 0;

    /** Placeholder for a host operation the library does not use. */
    virtual AAX_Result HostOpC() = 0;
};
