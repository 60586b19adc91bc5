#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

/** The host's record of one audio-processing component, version by version.

    Implemented by the host, created through its object factory. The library calls the slots
    by entry number, noted beside each one (the table is in entry order, which is not the
    order of the library-side interface); "HostOp" slots are placeholders for host
    operations the library only passes through. Versions 2 and 3 extend version 1.
*/
class AAX_IACFComponentDescriptor  : public IACFUnknown
{
public:
    /*  3 */ virtual int32_t HostOpA() = 0;
    /*  4 */ virtual int32_t HostOpF() = 0;
    /*  5 */ virtual int32_t AddAudioIn (int32_t field) = 0;
    /*  6 */ virtual int32_t AddAudioOut (int32_t field) = 0;
    /*  7 */ virtual int32_t AddAudioBufferLength (int32_t field) = 0;
    /*  8 */ virtual int32_t HostOpB() = 0;
    /*  9 */ virtual int32_t HostOpC() = 0;
    /* 10 */ virtual int32_t AddSideChainIn (int32_t field) = 0;
    /* 11 */ virtual int32_t AddDataInPort (int32_t field, uint32_t size, int32_t value) = 0;
    /* 12 */ virtual int32_t AddAuxOutputStem (int32_t value, int32_t stemFormat, const char* name) = 0;
    /* 13 */ virtual int32_t AddPrivateData (int32_t field, uint32_t size, int32_t value) = 0;
    /* 14 */ virtual int32_t HostOpE() = 0;
    /* 15 */ virtual int32_t AddMIDINode (int32_t field, int32_t nodeType, const char* name, uint32_t channelMask) = 0;
    /* 16 */ virtual int32_t AddProcessProc_Native (void* processProc, IACFUnknown* propertyMap,
                                                    void* instanceInitProc, void* backgroundProc, uint32_t* procedureId) = 0;
    /* 17 */ virtual int32_t AddNamedProcedure (const char* libraryFileName, const char* procedureName, IACFUnknown* propertyMap,
                                                void* instanceInitProc, void* backgroundProc, uint32_t* procedureId) = 0;
    /* 18 */ virtual int32_t AddMeters (int32_t field, const uint32_t* meterIds, uint32_t meterCount) = 0;

protected:
    ~AAX_IACFComponentDescriptor() = default;
};

class AAX_IACFComponentDescriptor_V2  : public AAX_IACFComponentDescriptor
{
public:
    /* 19 */ virtual int32_t HostOpD() = 0;

protected:
    ~AAX_IACFComponentDescriptor_V2() = default;
};

class AAX_IACFComponentDescriptor_V3  : public AAX_IACFComponentDescriptor_V2
{
public:
    /** 20: registers every procedure the map's properties name; the identifiers go to the
        array (capacity entries), followed by a 0.
    */
    /* 20 */ virtual int32_t AddProceduresFromProperties (IACFUnknown* propertyMap, uint32_t* procedureIds, int32_t capacity) = 0;

protected:
    ~AAX_IACFComponentDescriptor_V3() = default;
};
