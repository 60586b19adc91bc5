#pragma once

#include "AAX.h"

/** The host's automation of parameter values.

    Implemented by the library's automation-delegate proxy; parameters borrow it to send
    value requests, gestures and published values to the host.
*/
class AAX_IAutomationDelegate
{
public:
    virtual ~AAX_IAutomationDelegate() = default;

    virtual AAX_Result EnrolParameter (AAX_CParamID parameterId) = 0;
    virtual AAX_Result WithdrawParameter (AAX_CParamID parameterId) = 0;
    virtual AAX_Result RequestValueChange (AAX_CParamID parameterId, double normalizedValue) = 0;
    virtual AAX_Result PublishValue (AAX_CParamID parameterId, double normalizedValue) = 0;
    virtual AAX_Result BeginGesture (AAX_CParamID parameterId) = 0;
    virtual AAX_Result EndGesture (AAX_CParamID parameterId) = 0;

    /** Placeholder for a host operation the library does not use. */
    virtual AAX_Result HostOpA() = 0;
};
