/*  Included once, into the translation unit that holds JUCE's AAX wrapper, which defines
    the description routine the registration calls. The entry points the host calls by name
    are compiled with the AAX module.
*/

#include "AAX.h"
