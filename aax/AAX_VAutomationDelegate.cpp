/*
 * Forwards automation calls to the host's automation delegate interface, which a single query on
 * the host object finds at construction. Each method hands its arguments to Forward together with
 * AAX_ERROR_NULL_OBJECT as the fallback result. Parameters are named by their identifier, and
 * values travel as normalized doubles.
 */
#include "Interfaces/AAX_VAutomationDelegate.h"

#include "Interfaces/AAX_Errors.h"
#include "Interfaces/AAX_UIDs.h"

AAX_VAutomationDelegate::AAX_VAutomationDelegate (IACFUnknown* host)
{
    // A failed query leaves the interface empty, and the methods shown never query again, so the
    // object keeps that state for its whole life.
    mIAutomationDelegate.Query (host, AAXIID_AutomationDelegate);
}

AAX_Result AAX_VAutomationDelegate::EnrolParameter (AAX_CParamID parameterId)
{
    return mIAutomationDelegate.Forward (&AAX_IACFAutomationDelegate::EnrolParameter, AAX_ERROR_NULL_OBJECT, parameterId);
}

AAX_Result AAX_VAutomationDelegate::WithdrawParameter (AAX_CParamID parameterId)
{
    return mIAutomationDelegate.Forward (&AAX_IACFAutomationDelegate::WithdrawParameter, AAX_ERROR_NULL_OBJECT, parameterId);
}

AAX_Result AAX_VAutomationDelegate::RequestValueChange (AAX_CParamID parameterId, double normalizedValue)
{
    // normalizedValue is passed through unchanged; no range check is made here.
    return mIAutomationDelegate.Forward (&AAX_IACFAutomationDelegate::RequestValueChange, AAX_ERROR_NULL_OBJECT, parameterId, normalizedValue);
}

AAX_Result AAX_VAutomationDelegate::PublishValue (AAX_CParamID parameterId, double normalizedValue)
{
    return mIAutomationDelegate.Forward (&AAX_IACFAutomationDelegate::PublishValue, AAX_ERROR_NULL_OBJECT, parameterId, normalizedValue);
}

AAX_Result AAX_VAutomationDelegate::BeginGesture (AAX_CParamID parameterId)
{
    // BeginGesture and EndGesture are forwarded independently; nothing here pairs them or tracks
    // an open gesture.
    return mIAutomationDelegate.Forward (&AAX_IACFAutomationDelegate::BeginGesture, AAX_ERROR_NULL_OBJECT, parameterId);
}

AAX_Result AAX_VAutomationDelegate::EndGesture (AAX_CParamID parameterId)
{
    return mIAutomationDelegate.Forward (&AAX_IACFAutomationDelegate::EndGesture, AAX_ERROR_NULL_OBJECT, parameterId);
}

AAX_Result AAX_VAutomationDelegate::HostOpA()
{
    return mIAutomationDelegate.Forward (&AAX_IACFAutomationDelegate::HostOpA, AAX_ERROR_NULL_OBJECT);
}
