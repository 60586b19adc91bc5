#pragma once

#include "AAX.h"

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

/** A MIDI node of an algorithm context. Implemented by the host. */
class AAX_IMIDINode
{
public:
   #if AAX_ONE_DESTRUCTOR_ENTRY
    /** The host's destructor entry, as a Windows host lays it out; the plug-in never calls it. */
    virtual void* DeletingDestructor (unsigned int flags) = 0;

protected:
    ~AAX_IMIDINode() = default;

public:
   #else
    virtual ~AAX_IMIDINode() = default;
   #endif

    /** The messages of the current block. */
    virtual AAX_CMidiStream* GetNodeBuffer() = 0;

    /** Sends one message out of the node. */
    virtual AAX_Result PostMIDIPacket (AAX_CMidiPacket* packet) = 0;
};
