#pragma once

#include "AAX_Enums.h"
#include "AAX_GUID.h"

class AAX_IPropertyMap;

/** The host's support for one feature, asked for while the plug-in describes itself.

    Implemented by the library's feature-information proxy; the caller owns it.
*/
class AAX_IFeatureInfo
{
public:
    virtual ~AAX_IFeatureInfo() = default;

    /** The host's support level for the feature. */
    virtual AAX_Result SupportLevel (AAX_ESupportLevel& level) const = 0;

    /** A new map of the feature's properties, or null; the caller owns it. */
    virtual const AAX_IPropertyMap* AcquireProperties() const = 0;

    /** The feature's identifier. */
    virtual const AAX_GUID& FeatureId() const = 0;
};
