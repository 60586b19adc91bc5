#pragma once

#include "AAX_IACFEffectParameters.h"
#include "CACFUnknown.h"

/** The effect's data model as an ACF object: the newest interface version (whose address is
    the pointer the host holds) combined with the reference-counted part.
*/
class AAX_IEffectParameters  : public CACFObject<AAX_IACFEffectParameters_V4>
{
};
