/*
 * Supplies reference counting and the base interface for objects the library hands to the host.
 * Calls through mPrivateUnknown go to the owning object's Private methods, and the object deletes
 * itself, after BeforeDestroyHook, when Release brings its count to zero. liveObjectCount rises
 * with each construction and falls with each destruction.
 */
#include "Interfaces/CACFUnknown.h"

#include "Interfaces/AAX_UIDs.h"

namespace AAX
{
    std::atomic<int32_t> liveObjectCount { 0 };

    void ReleaseInterface (IACFUnknown** slot) noexcept
    {
        // A null slot or an already empty slot is left alone; otherwise the slot is cleared after
        // the release so it cannot be released twice.
        if (slot != nullptr && *slot != nullptr)
        {
            (*slot)->Release();
            *slot = nullptr;
        }
    }
} // namespace AAX

//==============================================================================
int32_t CACFUnknown::PrivateUnknown::QueryInterface (const AAX_GUID& iid, void** out)
{
    return mOwner->PrivateQueryInterface (iid, out);
}

uint32_t CACFUnknown::PrivateUnknown::AddRef()
{
    return mOwner->PrivateAddRef();
}

uint32_t CACFUnknown::PrivateUnknown::Release()
{
    return mOwner->PrivateRelease();
}

//==============================================================================
CACFUnknown::CACFUnknown() noexcept
    : mOuterUnknown (&mPrivateUnknown),
      mPrivateUnknown (*this)
{
    ++AAX::liveObjectCount;
}

CACFUnknown::~CACFUnknown()
{
    --AAX::liveObjectCount;
}

void CACFUnknown::DestroySelf()
{
    delete this;
}

int32_t CACFUnknown::PrivateQueryInterface (const AAX_GUID& iid, void** out)
{
    // A host that passes no place for the answer gets no interface, and nothing is counted.
    if (out == nullptr)
        return AAX::resultNoInterface;

    *out = nullptr;

    // Only the base interface is answered here, and the pointer handed out carries a reference the
    // host must release.
    if (iid == IID_IACFUnknown)
    {
        *out = static_cast<IACFUnknown*> (&mPrivateUnknown);
        mPrivateUnknown.AddRef();
        return 0;
    }

    return AAX::resultNoInterface;
}

uint32_t CACFUnknown::PrivateAddRef()
{
    return static_cast<uint32_t> (++mReferenceCount);
}

uint32_t CACFUnknown::PrivateRelease()
{
    const auto remaining = --mReferenceCount;

    // BeforeDestroyHook runs while the object is still whole, before DestroySelf deletes it.
    if (remaining == 0)
    {
        BeforeDestroyHook();
        DestroySelf();
    }

    return static_cast<uint32_t> (remaining);
}
