#pragma once

#include <map>

#include "AAX_HostReference.h"
#include "AAX_IACFPropertyMap.h"
#include "AAX_IACFCollection.h"
#include "AAX_IPropertyMap.h"

/** The library's proxy of a host property map.

    Made by the collection and descriptors (CreateFromHost, owned by their maker) or for a
    host feature (owned by the caller). A host without version 3 cannot hold pointer values;
    the map then keeps the pointers the component descriptor needs (ids 36 to 42) itself.
*/
class AAX_VPropertyMap  : public AAX_IPropertyMap
{
public:
    /** A map without host versions: every host operation answers its fixed result. */
    AAX_VPropertyMap() = default;
    ~AAX_VPropertyMap() override = default;

    /** A new map over a property map the host object's factory creates; the caller owns it.
        Null without a host object or when the host refuses the factory; a map without
        versions when the host grants the factory as null.
    */
    static AAX_VPropertyMap* CreateFromHost (IACFUnknown* host);

    /** A new map over the host's map object (the caller owns it); the object itself keeps
        its references.
    */
    static AAX_VPropertyMap* CreateOverObject (IACFUnknown* object);

    /** What the host receives for a map argument: the map's host interface, or null. */
    static IACFUnknown* HostInterfaceOf (const AAX_IPropertyMap* map)   { return map != nullptr ? map->HostInterface() : nullptr; }

    AAX_CBoolean GetProperty (AAX_EProperty property, AAX_CPropertyValue* out) const override;
    AAX_CBoolean ReadPointer (AAX_EProperty property, const void** out) const override;

    /** Stem formats (ids 51, 52) the host cannot know are refused with
        AAX_ERROR_PROPERTY_UNDEFINED when the map has no description host to ask.
    */
    AAX_Result AddProperty (AAX_EProperty property, AAX_CPropertyValue value) override;

    AAX_Result WritePointerConst (AAX_EProperty property, const void* value) override;

    /** Without version 3 only ids 36 to 42 are kept (locally); others give AAX_ERROR_UNIMPLEMENTED. */
    AAX_Result WritePointer (AAX_EProperty property, const void* value) override;

    AAX_Result RemoveValue (AAX_EProperty property) override;
    AAX_Result HostOpA() override;
    AAX_CBoolean HostOpB() const override;
    IACFUnknown* HostInterface() const override;

private:
    /** Asks the object for the map's three versions. */
    void QueryVersions (IACFUnknown* object);

    AAX::HostReference<AAX_IACFPropertyMap> mIPropertyMap;
    AAX::HostReference<AAX_IACFPropertyMap_V2> mIPropertyMapV2;
    AAX::HostReference<AAX_IACFPropertyMap_V3> mIPropertyMapV3;
    AAX::HostReference<AAX_IACFDescriptionHost> mIDescriptionHost;
    std::map<int32_t, const void*> mLocalPointers;

    AAX_VPropertyMap (const AAX_VPropertyMap&) = delete;
    AAX_VPropertyMap& operator= (const AAX_VPropertyMap&) = delete;
};
