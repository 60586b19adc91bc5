#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

/** The host's automation of parameter values.

    Implemented by the host. The library calls the slots by entry number, noted beside each
    one; normalised values are doubles from 0 to 1.
*/
class AAX_IACFAutomationDelegate  : public IACFUnknown
{
public:
    /*  3 */ virtual int32_t EnrolParameter (AAX_CParamID parameterId) = 0;
    /*  4 */ virtual int32_t WithdrawParameter (AAX_CParamID parameterId) = 0;
    /*  5 */ virtual int32_t RequestValueChange (AAX_CParamID parameterId, double normalizedValue) = 0;
    /*  6 */ virtual int32_t PublishValue (AAX_CParamID parameterId, double normalizedValue) = 0;
    /*  7 */ virtual int32_t BeginGesture (AAX_CParamID parameterId) = 0;
    /*  8 */ virtual int32_t EndGesture (AAX_CParamID parameterId) = 0;
    /*  9 */ virtual int32_t HostOpA() = 0;

protected:
    ~AAX_IACFAutomationDelegate() = default;
};
