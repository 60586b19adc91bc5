#pragma once

#include "AAX.h"
#include "AAX_GUID.h"

/** The root of every interface passed between an AAX host and the module, on both sides.

    Implemented by every ACF object. The three operations are entries 0, 1 and 2 of every
    interface table; the interface has no destructor entry, so the first own operation of a
    derived interface is entry 3. Objects are destroyed by their last Release, never by delete
    through this interface, which is why the destructor is protected and not virtual.
*/
class IACFUnknown
{
public:
    /** 0 with an interface pointer in out (one reference added), or 0x80000004 with null. */
    virtual int32_t QueryInterface (const AAX_GUID& iid, void** out) = 0;

    /** Adds a reference; returns the new count. */
    virtual uint32_t AddRef() = 0;

    /** Removes a reference; returns the new count. At 0 the object destroys itself. */
    virtual uint32_t Release() = 0;

protected:
    ~IACFUnknown() = default;
};

namespace AAX
{
    /** The result of a query for an interface the object does not implement. */
    inline constexpr int32_t resultNoInterface = static_cast<int32_t> (0x80000004);

    /** Gives back a host interface the library holds: releases it once and empties the slot.
        An empty slot is left alone.
    */
    void ReleaseInterface (IACFUnknown** slot) noexcept;
} // namespace AAX
