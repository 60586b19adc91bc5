#pragma once

/** Basic types shared by every interface of the AAX host-interface library.

    The widths below are part of the contract with the host: results, type identifiers,
    field indices and property values are 32-bit, sample rates are 32-bit floats.
*/

#include <cstddef>
#include <cstdint>

/** Result of every host-facing operation: 0 is success (see AAX_Errors.h). */
using AAX_Result = int32_t;
using AAX_ResultCode = AAX_Result;

/** A parameter identifier: a NUL-terminated byte string, compared byte for byte. */
using AAX_CParamID = const char*;

/** A four-character type code (chunk ids, notification types, meter ids, curve types). */
using AAX_CTypeID = uint32_t;

using AAX_CBoolean = bool;
using AAX_CFieldIndex = int32_t;
using AAX_CPropertyValue = int32_t;
using AAX_CSampleRate = float;

/** Selector under which an effect descriptor records a creation routine. */
using AAX_CProcPtrID = int32_t;

#if defined (_WIN32)
 #define AAX_CALLBACK __cdecl
#else
 #define AAX_CALLBACK
#endif

/** 1 where the compiler's layout of a virtual destructor differs from the one Windows hosts
    expect. Windows hosts are built with Microsoft's compiler, which gives a virtual destructor
    one table entry (a deleting destructor taking flags); g++ and clang targeting Windows give
    it two, so every later operation would sit one entry off. The interfaces that cross the
    boundary with a destructor in their table (AAX_IString, AAX_IMIDINode) then declare that
    one entry themselves.
*/
#if defined (_WIN32) && ! defined (_MSC_VER)
 #define AAX_ONE_DESTRUCTOR_ENTRY 1
#else
 #define AAX_ONE_DESTRUCTOR_ENTRY 0
#endif

/** Index of a member of an algorithm context: contexts are arrays of pointer-sized fields. */
#define AAX_FIELD_INDEX(contextType, member) \
    ((AAX_CFieldIndex) (offsetof (contextType, member) / sizeof (void*)))

/** A view size or position, in the host's order: vertical first. */
struct AAX_Point
{
    float vert = 0.0f;
    float horz = 0.0f;
};

/** The audio callback the host calls with the contexts of all instances of one component. */
using AAX_CProcessProc = void (AAX_CALLBACK*) (void* const instancesBegin[], const void* const instancesEnd);

/** The host's chunk record as the library reads and writes it: native 32-bit header
    fields, a 32-byte name and the data area at offset 56.
*/
struct ChunkRecord
{
    int32_t fSize;          ///< number of bytes in the data area
    int32_t fVersion;
    int32_t fHostFields[3]; ///< belong to the host; the library neither reads nor writes them
    int32_t fChunkID;
    char fName[32];         ///< NUL-terminated, the rest zero
    char fData[1];          ///< the data area; the host allocates fSize bytes
};

using AAX_SPlugInChunk = ChunkRecord;

static_assert (offsetof (ChunkRecord, fChunkID) == 20, "the host reads the chunk id at offset 20");
static_assert (offsetof (ChunkRecord, fName) == 24, "the host reads the chunk name at offset 24");
static_assert (offsetof (ChunkRecord, fData) == 56, "the host reads the chunk data at offset 56");
