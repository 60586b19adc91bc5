#pragma once

/*  Native-only helpers. The library needs none beyond the basic types: JUCE's AAX wrapper
    includes this header, and everything it uses from it is declared in AAX.h.
*/

#include "AAX.h"
