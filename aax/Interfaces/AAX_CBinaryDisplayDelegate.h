#pragma once

/*  The library has no binary display: every parameter JUCE's AAX wrapper registers, switches
    included, is shown as a number.
*/

#include "AAX_IDisplayDelegate.h"
