#pragma once

/** Revision of the host interfaces this library declares. JUCE's AAX wrapper compares it
    with the revisions it knows to decide which declarations it may use.
*/
#define AAX_SDK_2p3p0_REVISION 0x02030000
#define AAX_SDK_2p3p1_REVISION 0x02030100

#define AAX_SDK_CURRENT_REVISION AAX_SDK_2p3p1_REVISION
