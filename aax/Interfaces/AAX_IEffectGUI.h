#pragma once

#include "AAX_IACFEffectGUI.h"
#include "CACFUnknown.h"

/** The effect's GUI as an ACF object: the GUI interface (whose address is the pointer the
    host holds) combined with the reference-counted part.
*/
class AAX_IEffectGUI  : public CACFObject<AAX_IACFEffectGUI>
{
};
