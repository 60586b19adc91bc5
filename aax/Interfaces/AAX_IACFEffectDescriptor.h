#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

/** The host's record of one effect, version by version.

    Implemented by the host, created through its object factory. The library calls the slots
    by entry number, noted beside each one; "HostOp" slots are placeholders for host
    operations the library only passes through. Version 2 extends version 1.
*/
class AAX_IACFEffectDescriptor  : public IACFUnknown
{
public:
    /*  3 */ virtual int32_t AddComponent (IACFUnknown* componentDescriptor) = 0;
    /*  4 */ virtual int32_t AddName (const char* name) = 0;
    /*  5 */ virtual int32_t AddCategory (uint32_t categoryBits) = 0;
    /*  6 */ virtual int32_t HostOpA() = 0;
    /*  7 */ virtual int32_t AddProcPtr (void* procedure, int32_t selector) = 0;
    /*  8 */ virtual int32_t SetProperties (IACFUnknown* propertyMap) = 0;
    /*  9 */ virtual int32_t HostOpB() = 0;
    /* 10 */ virtual int32_t AddMeterDescription (uint32_t meterId, const char* name, IACFUnknown* propertyMap) = 0;

protected:
    ~AAX_IACFEffectDescriptor() = default;
};

class AAX_IACFEffectDescriptor_V2  : public AAX_IACFEffectDescriptor
{
public:
    /* 11 */ virtual int32_t HostOpC() = 0;

protected:
    ~AAX_IACFEffectDescriptor_V2() = default;
};
