#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

/** The registration behind the module's ACFRegisterPlugin export.

    Builds a collection over the host's definition object, lets the describer
    (GetEffectDescriptions, which JUCE's AAX wrapper defines) fill it, and
    hands the host the plug-in definition its collection answers (one reference for the host).
    Every description proxy is gone when it returns. No exception leaves it: the describer's
    result, or AAX_ERROR_NULL_OBJECT when the collection has no plug-in definition, comes back
    as a result code (traced), and any other exception as AAX_ERROR_UNKNOWN_EXCEPTION.
    A null out pointer gives AAX_ERROR_NULL_ARGUMENT before anything is described.
*/
AAX_Result AAXRegisterPlugin (IACFUnknown* hostDefinition, IACFUnknown** pluginDefinition);
