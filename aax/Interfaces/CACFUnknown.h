#pragma once

#include <atomic>

#include "IACFUnknown.h"

/** The reference-counted part of a library object that the host creates and holds.

    Gives the object its reference count, its answer to the identity query and its entry in
    the module's live-object count. The object's public IACFUnknown operations forward to
    mOuterUnknown, which is the object's own PrivateUnknown because no object of the module
    is created inside an aggregating outer object. Reference counts change by atomic
    increments and decrements only, so host threads may query, add and release concurrently.
*/
class CACFUnknown
{
public:
    /** The non-delegating IACFUnknown of a CACFUnknown: forwards to its owner's private operations. */
    class PrivateUnknown  : public IACFUnknown
    {
    public:
        explicit PrivateUnknown (CACFUnknown& owner) noexcept : mOwner (&owner) {}

        int32_t QueryInterface (const AAX_GUID& iid, void** out) override;
        uint32_t AddRef() override;
        uint32_t Release() override;

        virtual ~PrivateUnknown() = default;

    private:
        CACFUnknown* mOwner;

        PrivateUnknown (const PrivateUnknown&) = delete;
        PrivateUnknown& operator= (const PrivateUnknown&) = delete;
    };

    /** Reference count 0, not aggregated, and the module's live-object count raised by one. */
    CACFUnknown() noexcept;

    /** Lowers the module's live-object count, after every derived destructor has run. */
    virtual ~CACFUnknown();

    /** Unused hook; 0. */
    virtual int32_t ReservedHook() { return 0; }

    /** Runs just before the last release destroys the object; does nothing here. */
    virtual void BeforeDestroyHook() {}

    /** Destroys and frees the whole object, whichever class it is. */
    virtual void DestroySelf();

    /** Answers the identity query with the PrivateUnknown; 0x80000004 and null for anything
        else. Objects with interfaces of their own answer those first and then call this.
    */
    virtual int32_t PrivateQueryInterface (const AAX_GUID& iid, void** out);

    /** Atomic increment of the reference count; returns the new count. */
    virtual uint32_t PrivateAddRef();

    /** Atomic decrement; the release that reaches 0 runs BeforeDestroyHook and DestroySelf. */
    virtual uint32_t PrivateRelease();

protected:
    std::atomic<int32_t> mReferenceCount { 0 };
    IACFUnknown* mOuterUnknown;
    PrivateUnknown mPrivateUnknown;

private:
    CACFUnknown (const CACFUnknown&) = delete;
    CACFUnknown& operator= (const CACFUnknown&) = delete;
};

/** An ACF object: an interface (first base, whose address is the pointer the host holds)
    combined with the counted part (second base). The interface's IACFUnknown entries are the
    public forwarders to the outer unknown.
*/
template <typename Interface>
class CACFObject  : public Interface,
                    public CACFUnknown
{
public:
    int32_t QueryInterface (const AAX_GUID& iid, void** out) override   { return mOuterUnknown->QueryInterface (iid, out); }
    uint32_t AddRef() override                                          { return mOuterUnknown->AddRef(); }
    uint32_t Release() override                                         { return mOuterUnknown->Release(); }
};

namespace AAX
{
    /** Number of library objects alive in the module; 0 means the module may be unloaded. */
    extern std::atomic<int32_t> liveObjectCount;
} // namespace AAX
