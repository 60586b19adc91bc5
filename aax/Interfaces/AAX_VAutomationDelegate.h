#pragma once

#include "AAX_HostReference.h"
#include "AAX_IACFAutomationDelegate.h"
#include "AAX_IAutomationDelegate.h"

/** The library's proxy of the host's automation delegate: built and deleted by the
    effect-parameters base and borrowed by every parameter it registers.
*/
class AAX_VAutomationDelegate  : public AAX_IAutomationDelegate
{
public:
    explicit AAX_VAutomationDelegate (IACFUnknown* host);
    ~AAX_VAutomationDelegate() override = default;

    AAX_Result EnrolParameter (AAX_CParamID parameterId) override;
    AAX_Result WithdrawParameter (AAX_CParamID parameterId) override;
    AAX_Result RequestValueChange (AAX_CParamID parameterId, double normalizedValue) override;
    AAX_Result PublishValue (AAX_CParamID parameterId, double normalizedValue) override;
    AAX_Result BeginGesture (AAX_CParamID parameterId) override;
    AAX_Result EndGesture (AAX_CParamID parameterId) override;
    AAX_Result HostOpA() override;

private:
    AAX::HostReference<AAX_IACFAutomationDelegate> mIAutomationDelegate;

    AAX_VAutomationDelegate (const AAX_VAutomationDelegate&) = delete;
    AAX_VAutomationDelegate& operator= (const AAX_VAutomationDelegate&) = delete;
};
