/*
 * Wraps the host's view container for an editor: the constructor queries the base and V2
 * interfaces on the container, and each method forwards to one of them. The fallbacks vary by
 * method: view kind 0, native view null, a size request AAX_SUCCESS, and the rest
 * AAX_ERROR_UNIMPLEMENTED. The destructor drops both references with Forget instead of releasing
 * them.
 */
#include "Interfaces/AAX_VViewContainer.h"

#include "Interfaces/AAX_Errors.h"
#include "Interfaces/AAX_UIDs.h"

AAX_VViewContainer::AAX_VViewContainer (IACFUnknown* container)
{
    mIViewContainer.Query (container, AAXIID_ViewContainer);
    mIViewContainerV2.Query (container, AAXIID_ViewContainerV2);
}

AAX_VViewContainer::~AAX_VViewContainer()
{
    // Hosts keep their view container across assignments; the references it handed out are
    // not given back.
    mIViewContainer.Forget();
    mIViewContainerV2.Forget();
}

int32_t AAX_VViewContainer::ViewKind()   { return mIViewContainer.Forward (&AAX_IACFViewContainer::ViewKind, 0); }
void* AAX_VViewContainer::NativeView()   { return mIViewContainer.Forward (&AAX_IACFViewContainer::NativeView, nullptr); }

AAX_Result AAX_VViewContainer::GetModifiers (uint32_t* modifiers)
{
    return mIViewContainer.Forward (&AAX_IACFViewContainer::HostOpA, AAX_ERROR_UNIMPLEMENTED, modifiers);
}

AAX_Result AAX_VViewContainer::SetViewSize (AAX_Point& size)
{
    // Without a container a size request is treated as done, unlike every other operation here;
    // size is passed by address, so the host gets the caller's own point.
    return mIViewContainer.Forward (&AAX_IACFViewContainer::RequestViewSize, AAX_SUCCESS, &size);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseDown (AAX_CParamID parameterId, uint32_t modifiers)
{
    // The three mouse handlers pass the parameter id and modifier bits to the host unchanged.
    return mIViewContainer.Forward (&AAX_IACFViewContainer::ForwardMouseDown, AAX_ERROR_UNIMPLEMENTED, parameterId, modifiers);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseDrag (AAX_CParamID parameterId, uint32_t modifiers)
{
    return mIViewContainer.Forward (&AAX_IACFViewContainer::ForwardMouseDrag, AAX_ERROR_UNIMPLEMENTED, parameterId, modifiers);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseUp (AAX_CParamID parameterId, uint32_t modifiers)
{
    return mIViewContainer.Forward (&AAX_IACFViewContainer::ForwardMouseUp, AAX_ERROR_UNIMPLEMENTED, parameterId, modifiers);
}

AAX_Result AAX_VViewContainer::HostOpB()   { return mIViewContainerV2.Forward (&AAX_IACFViewContainer_V2::HostOpB, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VViewContainer::HostOpC()   { return mIViewContainerV2.Forward (&AAX_IACFViewContainer_V2::HostOpC, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VViewContainer::HostOpD()   { return mIViewContainerV2.Forward (&AAX_IACFViewContainer_V2::HostOpD, AAX_ERROR_UNIMPLEMENTED); }
