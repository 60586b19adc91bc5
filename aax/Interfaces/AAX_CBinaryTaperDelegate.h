#pragma once

/*  The library has no binary taper: every parameter JUCE's AAX wrapper registers, switches
    included, is a float parameter with a linear taper.
*/

#include "AAX_ITaperDelegate.h"
