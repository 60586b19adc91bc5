/*
 * Proxies a host property map. CreateFromHost has the host's object factory make a new map,
 * CreateOverObject wraps a map object the host already holds, and both query up to three map
 * versions plus a description host. Plain values go to the base version; pointer values go to V3
 * when present and otherwise to mLocalPointers, which accepts only a fixed set of property ids.
 * Without a description host, stem-format values the host would not know are refused before
 * reaching it, and HostInterface picks the newest version for passing the map back to the host.
 */
#include "Interfaces/AAX_VPropertyMap.h"

#include <memory>
#include <set>

#include "Interfaces/AAX_Errors.h"
#include "Interfaces/AAX_UIDs.h"

namespace
{
/** The pointer properties a map keeps itself when the host cannot: the process procedures
    and their companions, which the component descriptor reads back to register them.
*/
const std::set<int32_t>& LocallyStorablePointers()
{
    // Built once, safely against concurrent first calls, and read-only afterwards.
    static const std::set<int32_t> ids { 36, 37, 38, 39, 40, 41, 42 };
    return ids;
}

bool IsStemFormatProperty (AAX_EProperty property)
{
    return property == AAX_eProperty_InputStemFormat || property == AAX_eProperty_OutputStemFormat;
}

/** Hosts without a description host know the stem formats up to index 12, plus None and Any. */
bool IsStemFormatTheHostKnows (AAX_CPropertyValue value)
{
    constexpr uint32_t highestKnownIndex = 12;
    // The format index sits in the upper 16 bits: 0x000C0002 gives index 12 and is accepted,
    // 0x000D0001 gives 13 and is accepted only if it equals None or Any; a negative value becomes
    // a large unsigned index.
    const auto index = static_cast<uint32_t> (value) >> 16;

    return index <= highestKnownIndex || value == AAX_eStemFormat_None || value == AAX_eStemFormat_Any;
}
} // namespace

//==============================================================================
AAX_VPropertyMap* AAX_VPropertyMap::CreateFromHost (IACFUnknown* host)
{
    if (host == nullptr)
        return nullptr;

    AAX::HostReference<HostObjectFactory> factory;

    // A host without an object factory interface gets no map at all, so callers must handle null.
    if (factory.Query (host, AAXIID_HostObjectFactory) != 0)
        return nullptr;

    auto map = std::make_unique<AAX_VPropertyMap>();

    // A query reporting success with an empty factory still yields a map, but one with no host
    // versions, whose calls all take their fallbacks.
    if (! factory)
        return map.release();

    map->mIPropertyMap.Create (*factory.Get(), AAXCLSID_PropertyMap, AAXIID_PropertyMap);

    if (map->mIPropertyMap)
    {
        map->mIPropertyMapV2.Query (map->mIPropertyMap.Get(), AAXIID_PropertyMapV2);
        map->mIPropertyMapV3.Query (map->mIPropertyMap.Get(), AAXIID_PropertyMapV3);
    }

    // The description host may sit on the host object or on any of the map's own objects.
    IACFUnknown* const candidates[] = { host, factory.Get(), map->mIPropertyMapV2.Get(),
                                        map->mIPropertyMapV3.Get(), map->mIPropertyMap.Get() };

    // The first candidate that yields a description host wins; later ones are not asked.
    for (auto* candidate : candidates)
        if (! map->mIDescriptionHost)
            map->mIDescriptionHost.Query (candidate, AAXIID_DescriptionHost);

    return map.release();
}

AAX_VPropertyMap* AAX_VPropertyMap::CreateOverObject (IACFUnknown* object)
{
    // Unlike CreateFromHost, this never returns null; over an object with no map versions the
    // proxy simply holds none.
    auto* const map = new AAX_VPropertyMap();
    map->QueryVersions (object);
    map->mIDescriptionHost.Query (object, AAXIID_DescriptionHost);

    if (! map->mIDescriptionHost)
        map->mIDescriptionHost.Query (object, AAXIID_DescriptionHost);

    return map;
}

void AAX_VPropertyMap::QueryVersions (IACFUnknown* object)
{
    mIPropertyMap.Query (object, AAXIID_PropertyMap);
    mIPropertyMapV2.Query (object, AAXIID_PropertyMapV2);
    mIPropertyMapV3.Query (object, AAXIID_PropertyMapV3);
}

//==============================================================================
AAX_CBoolean AAX_VPropertyMap::GetProperty (AAX_EProperty property, AAX_CPropertyValue* out) const
{
    return mIPropertyMap.Forward (&AAX_IACFPropertyMap::GetProperty, false, property, out);
}

AAX_CBoolean AAX_VPropertyMap::ReadPointer (AAX_EProperty property, const void** out) const
{
    if (mIPropertyMapV3)
        return mIPropertyMapV3.Forward (&AAX_IACFPropertyMap_V3::GetPointerProperty, false, property, out);

    // Without V3 the answer comes from pointers stored by WritePointer; a null out or an id never
    // written gives false.
    if (out == nullptr)
        return false;

    const auto found = mLocalPointers.find (property);

    if (found == mLocalPointers.end())
        return false;

    *out = found->second;
    return true;
}

AAX_Result AAX_VPropertyMap::AddProperty (AAX_EProperty property, AAX_CPropertyValue value)
{
    // The check applies only when no description host was found; then an input or output stem
    // format with index above 12, other than None or Any, is refused with
    // AAX_ERROR_PROPERTY_UNDEFINED instead of being sent to the host.
    if (IsStemFormatProperty (property) && ! mIDescriptionHost && ! IsStemFormatTheHostKnows (value))
        return AAX_ERROR_PROPERTY_UNDEFINED;

    return mIPropertyMap.Forward (&AAX_IACFPropertyMap::AddProperty, AAX_ERROR_NULL_OBJECT, property, value);
}

AAX_Result AAX_VPropertyMap::WritePointerConst (AAX_EProperty property, const void* value)
{
    return WritePointer (property, value);
}

AAX_Result AAX_VPropertyMap::WritePointer (AAX_EProperty property, const void* value)
{
    if (mIPropertyMapV3)
        return mIPropertyMapV3.Forward (&AAX_IACFPropertyMap_V3::AddPointerProperty, AAX_ERROR_NULL_OBJECT, property, value);

    // Without V3 only ids in LocallyStorablePointers are stored; writing one again overwrites it,
    // and any other id gives AAX_ERROR_UNIMPLEMENTED.
    if (LocallyStorablePointers().count (property) == 0)
        return AAX_ERROR_UNIMPLEMENTED;

    mLocalPointers[property] = value;
    return AAX_SUCCESS;
}

AAX_Result AAX_VPropertyMap::RemoveValue (AAX_EProperty property)
{
    return mIPropertyMap.Forward (&AAX_IACFPropertyMap::RemoveProperty, AAX_ERROR_NULL_OBJECT, property);
}

AAX_Result AAX_VPropertyMap::HostOpA()           { return mIPropertyMapV2.Forward (&AAX_IACFPropertyMap_V2::HostOpA, AAX_ERROR_UNIMPLEMENTED); }
AAX_CBoolean AAX_VPropertyMap::HostOpB() const   { return mIPropertyMapV2.Forward (&AAX_IACFPropertyMap_V2::HostOpB, false); }

IACFUnknown* AAX_VPropertyMap::HostInterface() const
{
    // The newest version the map holds is the one handed to the host.
    if (mIPropertyMapV3)
        return mIPropertyMapV3.Get();

    if (mIPropertyMapV2)
        return mIPropertyMapV2.Get();

    return mIPropertyMap.Get();
}
