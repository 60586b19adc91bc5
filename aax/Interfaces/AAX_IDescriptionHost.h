#pragma once

#include "AAX_GUID.h"

class AAX_IFeatureInfo;

/** The host's answers to feature queries during registration.

    Implemented by the library's description-host proxy, embedded in the collection.
*/
class AAX_IDescriptionHost
{
public:
    virtual ~AAX_IDescriptionHost() = default;

    /** A new feature-information object for the feature, or null; the caller owns it. */
    virtual const AAX_IFeatureInfo* AcquireFeatureProperties (const AAX_GUID& featureId) const = 0;
};
