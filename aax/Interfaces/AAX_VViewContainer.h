#pragma once

#include "AAX_HostReference.h"
#include "AAX_IACFViewContainer.h"
#include "AAX_IViewContainer.h"

/** The library's proxy of the view container the host assigns to the GUI object.

    Without a container the view kind is 0, the native view null and a resize request counts
    as accepted; the other operations answer AAX_ERROR_UNIMPLEMENTED. Its destruction drops
    both container pointers without releasing them: the host keeps the container.
*/
class AAX_VViewContainer  : public AAX_IViewContainer
{
public:
    explicit AAX_VViewContainer (IACFUnknown* container);
    ~AAX_VViewContainer() override;

    int32_t ViewKind() override;
    void* NativeView() override;
    AAX_Result GetModifiers (uint32_t* modifiers) override;
    AAX_Result SetViewSize (AAX_Point& size) override;
    AAX_Result HandleParameterMouseDown (AAX_CParamID parameterId, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseDrag (AAX_CParamID parameterId, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseUp (AAX_CParamID parameterId, uint32_t modifiers) override;
    AAX_Result HostOpB() override;
    AAX_Result HostOpC() override;
    AAX_Result HostOpD() override;

private:
    AAX::HostReference<AAX_IACFViewContainer> mIViewContainer;
    AAX::HostReference<AAX_IACFViewContainer_V2> mIViewContainerV2;

    AAX_VViewContainer (const AAX_VViewContainer&) = delete;
    AAX_VViewContainer& operator= (const AAX_VViewContainer&) = delete;
};
