#pragma once

#include "AAX_Enums.h"

/** The host's window for the plug-in's view.

    Implemented by the library's view-container proxy over the container the host assigns to
    the GUI object.
*/
class AAX_IViewContainer
{
public:
    virtual ~AAX_IViewContainer() = default;

    /** The kind of native view (AAX_EViewContainer_Type); 0 without a container. */
    virtual int32_t ViewKind() = 0;

    /** The native window handle; null without a container. */
    virtual void* NativeView() = 0;

    /** The modifier keys held down (AAX_EModifiers bits). */
    virtual AAX_Result GetModifiers (uint32_t* modifiers) = 0;

    /** Asks the host to resize the view; 0 when the host accepts. */
    virtual AAX_Result SetViewSize (AAX_Point& size) = 0;

    /** Mouse events on a parameter's control, passed on so the host can offer its own
        handling (automation shortcuts, for example).
    */
    virtual AAX_Result HandleParameterMouseDown (AAX_CParamID parameterId, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseDrag (AAX_CParamID parameterId, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseUp (AAX_CParamID parameterId, uint32_t modifiers) = 0;

    /** Placeholders for host operations the library does not use. */
    virtual AAX_Result HostOpB() = 0;
    virtual AAX_Result HostOpC() = 0;
    virtual AAX_Result HostOpD() = 0;
};
