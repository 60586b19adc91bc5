#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

/** The host's property map, version by version.

    Implemented by the host, created through its object factory or handed out for a feature.
    The library calls the slots by entry number, noted beside each one; "HostOp" slots are
    placeholders for host operations the library only passes through. Versions 2 and 3
    extend version 1; version 3 adds pointer-valued properties.
*/
class AAX_IACFPropertyMap  : public IACFUnknown
{
public:
    /** 3: true, with the value in out, when the map has the property. */
    /*  3 */ virtual AAX_CBoolean GetProperty (int32_t property, int32_t* value) = 0;
    /*  4 */ virtual int32_t AddProperty (int32_t property, int32_t value) = 0;
    /*  5 */ virtual int32_t RemoveProperty (int32_t property) = 0;

protected:
    ~AAX_IACFPropertyMap() = default;
};

class AAX_IACFPropertyMap_V2  : public AAX_IACFPropertyMap
{
public:
    /*  6 */ virtual int32_t HostOpA() = 0;
    /*  7 */ virtual AAX_CBoolean HostOpB() = 0;

protected:
    ~AAX_IACFPropertyMap_V2() = default;
};

class AAX_IACFPropertyMap_V3  : public AAX_IACFPropertyMap_V2
{
public:
    /** 8: true, with the pointer in out, when the map has the property. */
    /*  8 */ virtual AAX_CBoolean GetPointerProperty (int32_t property, const void** value) = 0;
    /*  9 */ virtual int32_t AddPointerProperty (int32_t property, const void* value) = 0;

protected:
    ~AAX_IACFPropertyMap_V3() = default;
};
