#pragma once

#include "AAX_IEffectGUI.h"
#include "AAX_IViewContainer.h"

class AAX_IACFEffectParameters;
class AAX_VController;
class AAX_VTransport;
class AAX_VViewContainer;

/** The library's base for an effect's GUI object.

    Keeps the host proxies, the effect's parameter interface and the view-container proxy,
    and leaves the view itself to three operations a derived class supplies (JUCE's AAX
    wrapper builds its editor inside the container's native view).
*/
class AAX_CEffectGUI  : public AAX_IEffectGUI
{
public:
    AAX_CEffectGUI();
    ~AAX_CEffectGUI() override;

    int32_t PrivateQueryInterface (const AAX_GUID& iid, void** out) override;

    //==============================================================================
    AAX_Result AttachToHost (IACFUnknown* host) override;
    AAX_Result DetachFromHost() override;
    AAX_Result HandleNotification (AAX_CTypeID type, const void* data, uint32_t size) override;
    AAX_Result AssignViewContainer (IACFUnknown* container) override;
    AAX_Result GetViewSize (AAX_Point* size) const override;
    AAX_Result ReservedOperationA() override;
    AAX_Result ReservedOperationB() override;
    AAX_Result ParameterUpdated (AAX_CParamID identifier) override;
    AAX_Result ReservedOperationC() override;
    AAX_Result SetControlHighlightInfo (AAX_CParamID identifier, AAX_CBoolean isHighlighted, AAX_EHighlightColor colour) override;

    //==============================================================================
    /** Builds the view's contents; called while attaching. */
    virtual void CreateViewContents() = 0;

    /** Puts the view into the container just assigned. */
    virtual void CreateViewContainer() = 0;

    /** Takes the view out of the container that is being taken away. */
    virtual void DeleteViewContainer() = 0;

    /** Tells the view of every parameter, in index order. */
    virtual void NotifyAllParameters();

    //==============================================================================
    /** The assigned view container, or null. */
    AAX_IViewContainer* GetViewContainer();
    const AAX_IViewContainer* GetViewContainer() const;

    /** The kind of the container's native view (AAX_EViewContainer_Type), 0 without one. */
    int32_t GetViewContainerType();

    /** The container's native view, or null. */
    void* GetViewContainerPtr();

    /** The effect's parameter interface as the host handed it out, or null. */
    AAX_IACFEffectParameters* GetEffectParameters();
    const AAX_IACFEffectParameters* GetEffectParameters() const;

protected:
    AAX_VController* mController = nullptr;
    AAX_IACFEffectParameters* mEffectParameters = nullptr;
    AAX_VViewContainer* mViewContainer = nullptr;
    AAX_VTransport* mTransport = nullptr;

private:
    void ReleaseHostObjects() noexcept;

    AAX_CEffectGUI (const AAX_CEffectGUI&) = delete;
    AAX_CEffectGUI& operator= (const AAX_CEffectGUI&) = delete;
};
