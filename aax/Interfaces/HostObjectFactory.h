#pragma once

#include "IACFUnknown.h"

/** The host's object factory: the library has the host create the objects behind its
    host-services, collection, descriptor, property-map and page-table proxies through it.

    Implemented by the host; obtained from a host object with AAXIID_HostObjectFactory.
    Entry numbers are part of the contract with the host and are noted beside each slot.
*/
class HostObjectFactory  : public IACFUnknown
{
public:
    /** 3: creates an object of the class and asks it for the interface; 0 on success. The
        library always passes a null outer object.
    */
    virtual int32_t CreateHostObject (const AAX_GUID& classId, IACFUnknown* outer, const AAX_GUID& iid, void** out) = 0;

protected:
    ~HostObjectFactory() = default;
};
