#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

/** The host's window for the plug-in's view, version by version.

    Implemented by the host and assigned to the GUI object. The library calls the slots by
    entry number, noted beside each one.
*/
class AAX_IACFViewContainer  : public IACFUnknown
{
public:
    /*  3 */ virtual int32_t ViewKind() = 0;
    /*  4 */ virtual void* NativeView() = 0;
    /*  5 */ virtual int32_t HostOpA (uint32_t* modifiers) = 0;
    /*  6 */ virtual int32_t RequestViewSize (AAX_Point* size) = 0;
    /*  7 */ virtual int32_t ForwardMouseDown (AAX_CParamID parameterId, uint32_t modifiers) = 0;
    /*  8 */ virtual int32_t ForwardMouseDrag (AAX_CParamID parameterId, uint32_t modifiers) = 0;
    /*  9 */ virtual int32_t ForwardMouseUp (AAX_CParamID parameterId, uint32_t modifiers) = 0;

protected:
    ~AAX_IACFViewContainer() = default;
};

class AAX_IACFViewContainer_V2  : public AAX_IACFViewContainer
{
public:
    /* 10 */ virtual int32_t HostOpB() = 0;
    /* 11 */ virtual int32_t HostOpC() = 0;
    /* 12 */ virtual int32_t HostOpD() = 0;

protected:
    ~AAX_IACFViewContainer_V2() = default;
};
