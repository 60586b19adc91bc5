// The one VST2 structure JUCE's VST3 wrapper uses when it reads and writes state in the
// VST2-compatible bank layout ('CcnK' / 'FBCh'). All fields are stored big-endian by the
// wrapper. The wrapper includes this file inside its own namespace, so it must include
// nothing itself.
#pragma once

struct fxBank
{
    int chunkMagic;       // 'CcnK'
    int byteSize;         // size of the bank after this field
    int fxMagic;          // 'FBCh': the bank holds one opaque chunk
    int version;
    int fxID;             // the plug-in's unique ID
    int fxVersion;
    int numPrograms;
    char future[128];

    union
    {
        struct
        {
            int size;     // size of the chunk in bytes
            char chunk[8]; // the chunk itself, of variable length in the stream
        } data;
    } content;
};

static_assert (sizeof (int) == 4, "the bank layout needs 32-bit ints");
