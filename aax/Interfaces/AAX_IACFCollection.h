#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

/** The host's plug-in collection, on which the module records its effects during registration.

    Implemented by the host, created through the object factory of the definition object the
    host hands to the registration. The library calls the slots by entry number, noted beside
    each one; entries 3 to 6 are placeholders for host operations the library never calls.
*/
class AAX_IACFCollection  : public IACFUnknown
{
public:
    /*  3 */ virtual int32_t UnusedEntry3Placeholder() = 0;
    /*  4 */ virtual int32_t UnusedEntry4Placeholder() = 0;
    /*  5 */ virtual int32_t UnusedEntry5Placeholder() = 0;
    /*  6 */ virtual int32_t UnusedEntry6Placeholder() = 0;
    /*  7 */ virtual int32_t AddEffect (const char* effectId, IACFUnknown* effectDescriptor) = 0;
    /*  8 */ virtual int32_t SetManufacturerName (const char* name) = 0;
    /*  9 */ virtual int32_t AddPackageName (const char* name) = 0;
    /* 10 */ virtual int32_t SetPackageVersion (uint32_t version) = 0;
    /* 11 */ virtual int32_t SetProperties (IACFUnknown* propertyMap) = 0;

protected:
    ~AAX_IACFCollection() = default;
};

/** The host's answers to feature queries. Implemented by the host; asked of the definition
    object the host hands to the registration.
*/
class AAX_IACFDescriptionHost  : public IACFUnknown
{
public:
    /** 3: the host's object describing the feature (one reference for the caller); 0 on success. */
    /*  3 */ virtual int32_t AcquireFeatureProperties (const AAX_GUID& featureId, IACFUnknown** featureInfo) = 0;

protected:
    ~AAX_IACFDescriptionHost() = default;
};

/** The host's support for one feature. Implemented by the host; asked of the object the
    description host hands out for a feature.
*/
class AAX_IACFFeatureInfo  : public IACFUnknown
{
public:
    /*  3 */ virtual int32_t SupportLevel (int32_t* level) = 0;

    /** 4: the host's property map of the feature (one reference for the caller); 0 on success. */
    /*  4 */ virtual int32_t AcquireProperties (IACFUnknown** propertyMap) = 0;

protected:
    ~AAX_IACFFeatureInfo() = default;
};
