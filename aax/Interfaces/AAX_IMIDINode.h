#pragma once

#include "AAX.h"
#include "AAX_BoundaryDestructor.h"

/** One MIDI message of at most four bytes, stamped with its sample offset in the block. */
struct AAX_CMidiPacket
{
    uint32_t mTimestamp = 0;
    uint32_t mLength = 0;
    uint8_t mData[4] = {};
    AAX_CBoolean mIsImmediate = false;
};

/** The MIDI messages of one audio block. */
struct AAX_CMidiStream
{
    uint32_t mBufferSize = 0;
    AAX_CMidiPacket* mBuffer = nullptr;
};

/** A MIDI node of an algorithm context. Implemented by the host, which hands it to the
    algorithm in the context; the algorithm calls its operations by position, after the
    destructor's entry (see AAX_BoundaryDestructor.h for its Windows form).
*/
class AAX_IMIDINode
{
public:
    AAX_BOUNDARY_DESTRUCTOR_FIRST (AAX_IMIDINode)

    /** The messages of the current block. */
    virtual AAX_CMidiStream* GetNodeBuffer() = 0;

    /** Sends one message out of the node. */
    virtual AAX_Result PostMIDIPacket (AAX_CMidiPacket* packet) = 0;

    AAX_BOUNDARY_DESTRUCTOR_LAST (AAX_IMIDINode)
};
