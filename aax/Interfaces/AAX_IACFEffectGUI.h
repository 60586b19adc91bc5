#pragma once

#include "AAX_Enums.h"
#include "IACFUnknown.h"

/** The host-facing interface of an effect's GUI object.

    Implemented by AAX_CEffectGUI. The host attaches the object, assigns it a view container
    (its window for the plug-in's view), asks for the view's size and tells it of parameter
    changes and control highlights. The order of the operations is a fixed contract.
*/
class AAX_IACFEffectGUI  : public IACFUnknown
{
public:
    virtual AAX_Result AttachToHost (IACFUnknown* host) = 0;
    virtual AAX_Result DetachFromHost() = 0;
    virtual AAX_Result HandleNotification (AAX_CTypeID type, const void* data, uint32_t size) = 0;
    virtual AAX_Result AssignViewContainer (IACFUnknown* container) = 0;
    virtual AAX_Result GetViewSize (AAX_Point* size) const = 0;
    virtual AAX_Result ReservedOperationA() = 0;
    virtual AAX_Result ReservedOperationB() = 0;
    virtual AAX_Result ParameterUpdated (AAX_CParamID identifier) = 0;
    virtual AAX_Result ReservedOperationC() = 0;
    virtual AAX_Result SetControlHighlightInfo (AAX_CParamID identifier, AAX_CBoolean isHighlighted, AAX_EHighlightColor colour) = 0;

protected:
    ~AAX_IACFEffectGUI() = default;
};
