#include "Interfaces/AAX_CEffectGUI.h"

#include <utility>

#include "Interfaces/AAX_CString.h"
#include "Interfaces/AAX_Errors.h"
#include "Interfaces/AAX_IACFEffectParameters.h"
#include "Interfaces/AAX_UIDs.h"
#include "Interfaces/AAX_VController.h"
#include "Interfaces/AAX_VTransport.h"
#include "Interfaces/AAX_VViewContainer.h"

AAX_CEffectGUI::AAX_CEffectGUI() = default;

AAX_CEffectGUI::~AAX_CEffectGUI()
{
    // A host takes the container away before its last release, so the derived view has
    // already been discarded; only the proxies and the reference are left to give back.
    delete std::exchange (mViewContainer, nullptr);
    ReleaseHostObjects();
}

int32_t AAX_CEffectGUI::PrivateQueryInterface (const AAX_GUID& iid, void** out)
{
    if (out == nullptr)
        return AAX::resultNoInterface;

    if (iid == AAXIID_EffectGUI)
    {
        auto* const self = static_cast<AAX_IACFEffectGUI*> (this);
        *out = self;
        self->AddRef();
        return AAX_SUCCESS;
    }

    *out = nullptr;
    return CACFUnknown::PrivateQueryInterface (iid, out);
}

//==============================================================================
AAX_Result AAX_CEffectGUI::AttachToHost (IACFUnknown* host)
{
    // Attached again without a detach: what the earlier attach took goes back first, so no
    // host reference is left behind.
    ReleaseHostObjects();

    mController = new AAX_VController (host);

    if (host == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;

    // A host that refuses the interface leaves the member null; the view then works without
    // parameter notifications.
    host->QueryInterface (AAXIID_EffectParameters, reinterpret_cast<void**> (&mEffectParameters));

    mTransport = new AAX_VTransport (host);
    CreateViewContents();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::DetachFromHost()
{
    if (mViewContainer != nullptr)
        AssignViewContainer (nullptr);

    ReleaseHostObjects();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::HandleNotification (AAX_CTypeID, const void*, uint32_t)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::AssignViewContainer (IACFUnknown* container)
{
    if (container == nullptr)
    {
        DeleteViewContainer();
        delete std::exchange (mViewContainer, nullptr);
        return AAX_SUCCESS;
    }

    // The new proxy is in place before the old one goes, so the view never sees a gap.
    delete std::exchange (mViewContainer, new AAX_VViewContainer (container));

    CreateViewContainer();
    NotifyAllParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::GetViewSize (AAX_Point*) const                { return AAX_SUCCESS; }
AAX_Result AAX_CEffectGUI::ReservedOperationA()                          { return AAX_SUCCESS; }
AAX_Result AAX_CEffectGUI::ReservedOperationB()                          { return AAX_SUCCESS; }
AAX_Result AAX_CEffectGUI::ParameterUpdated (AAX_CParamID)               { return AAX_SUCCESS; }
AAX_Result AAX_CEffectGUI::ReservedOperationC()                          { return AAX_ERROR_NULL_OBJECT; }

AAX_Result AAX_CEffectGUI::SetControlHighlightInfo (AAX_CParamID, AAX_CBoolean, AAX_EHighlightColor)
{
    return AAX_SUCCESS;
}

//==============================================================================
void AAX_CEffectGUI::NotifyAllParameters()
{
    if (mEffectParameters == nullptr)
        return;

    int32_t count = 0;

    if (mEffectParameters->CountParameters (&count) != AAX_SUCCESS || count < 0)
        return;

    for (int32_t index = 0; index < count; ++index)
    {
        AAX_CString identifier;

        if (mEffectParameters->FetchParameterIdAt (index, &identifier) == AAX_SUCCESS)
            ParameterUpdated (identifier.Get());
    }
}

//==============================================================================
AAX_IViewContainer* AAX_CEffectGUI::GetViewContainer()               { return mViewContainer; }
const AAX_IViewContainer* AAX_CEffectGUI::GetViewContainer() const   { return mViewContainer; }

int32_t AAX_CEffectGUI::GetViewContainerType()
{
    return mViewContainer != nullptr ? mViewContainer->ViewKind() : AAX_eViewContainer_Type_NULL;
}

void* AAX_CEffectGUI::GetViewContainerPtr()
{
    return mViewContainer != nullptr ? mViewContainer->NativeView() : nullptr;
}

AAX_IACFEffectParameters* AAX_CEffectGUI::GetEffectParameters()               { return mEffectParameters; }
const AAX_IACFEffectParameters* AAX_CEffectGUI::GetEffectParameters() const   { return mEffectParameters; }

void AAX_CEffectGUI::ReleaseHostObjects() noexcept
{
    // The parameters are null after an attach without a host or with a host that refused
    // the interface.
    if (auto* const parameters = std::exchange (mEffectParameters, nullptr))
        parameters->Release();

    delete std::exchange (mController, nullptr);
    delete std::exchange (mTransport, nullptr);
}
