#pragma once

#include "AAX.h"

/** Turns changed parameter values into packets posted to ports of the effect's algorithm.
    Owned by the effect-parameters base.
*/
class AAX_CPacketDispatcher
{
public:
    AAX_CPacketDispatcher();
    ~AAX_CPacketDispatcher();

    /** Binds a parameter to the algorithm port its value is posted to. */
    AAX_Result RegisterPacket (AAX_CParamID parameterId, AAX_CFieldIndex portId);

private:
    AAX_CPacketDispatcher (const AAX_CPacketDispatcher&) = delete;
    AAX_CPacketDispatcher& operator= (const AAX_CPacketDispatcher&) = delete;
};
