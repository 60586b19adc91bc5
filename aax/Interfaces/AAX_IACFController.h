#pragma once

#include "AAX_Enums.h"
#include "IACFUnknown.h"

/** The host's controller of one effect instance, version by version.

    Implemented by the host. Each version is asked for by its own identifier and never changes
    once published; the library calls the slots by entry number, noted beside each one.
    "HostOp" slots are placeholders for host operations the library only passes through.
    Versions 2 and 3 extend version 1; versions 4 and 5 (page tables) form a table of their
    own that starts again at entry 3.
*/
class AAX_IACFController  : public IACFUnknown
{
public:
    /*  3 */ virtual int32_t HostOpA() = 0;
    /*  4 */ virtual int32_t ReadSampleRate (AAX_CSampleRate* sampleRate) = 0;
    /*  5 */ virtual int32_t ReadInputStemFormat (AAX_EStemFormat* stemFormat) = 0;
    /*  6 */ virtual int32_t ReadOutputStemFormat (AAX_EStemFormat* stemFormat) = 0;
    /*  7 */ virtual int32_t HostOpB() = 0;
    /*  8 */ virtual int32_t HostOpC() = 0;
    /*  9 */ virtual int32_t HostOpD() = 0;
    /* 10 */ virtual int32_t ReportLatency (int32_t latencySamples) = 0;
    /* 11 */ virtual int32_t HostOpE() = 0;
    /* 12 */ virtual int32_t SendPacket (AAX_CFieldIndex portId, const void* data, uint32_t size) = 0;
    /* 13 */ virtual int32_t HostOpH() = 0;
    /* 14 */ virtual int32_t HostOpI() = 0;
    /* 15 */ virtual int32_t HostOpJ() = 0;
    /* 16 */ virtual int32_t HostOpL() = 0;
    /* 17 */ virtual int32_t HostOpM() = 0;
    /* 18 */ virtual int32_t HostOpK() = 0;
    /* 19 */ virtual int32_t HostOpN() = 0;

protected:
    ~AAX_IACFController() = default;
};

class AAX_IACFController_V2  : public AAX_IACFController
{
public:
    /** Reached by the proxy's HostOpF (its one argument, then two zeros) and HostOpG. */
    /* 20 */ virtual int32_t HostOpFG (int32_t first, int32_t second, int32_t third) = 0;
    /* 21 */ virtual int32_t HostOpO() = 0;
    /* 22 */ virtual int32_t HostOpP (void** out) = 0;
    /* 23 */ virtual int32_t HostOpQ() = 0;

protected:
    ~AAX_IACFController_V2() = default;
};

class AAX_IACFController_V3  : public AAX_IACFController_V2
{
public:
    /* 24 */ virtual int32_t HostOpR() = 0;
    /* 25 */ virtual int32_t ReadMainOutputOnlyFlag (AAX_CBoolean* mainOutputOnly) = 0;

protected:
    ~AAX_IACFController_V3() = default;
};

/** Page-table requests: the host fills the empty table passed last and answers 0. */
class AAX_IACFController_V4  : public IACFUnknown
{
public:
    /*  3 */ virtual int32_t ObtainPageTable1 (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, IACFUnknown* table) = 0;
    /*  4 */ virtual int32_t ObtainPageTable2 (intptr_t a, intptr_t b, int32_t c, int32_t d, IACFUnknown* table) = 0;

protected:
    ~AAX_IACFController_V4() = default;
};

class AAX_IACFController_V5  : public AAX_IACFController_V4
{
public:
    /*  5 */ virtual int32_t ObtainPageTable3 (intptr_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, IACFUnknown* table) = 0;
    /*  6 */ virtual int32_t ObtainPageTable4 (intptr_t a, int32_t b, intptr_t c, int32_t d, int32_t e, IACFUnknown* table) = 0;

protected:
    ~AAX_IACFController_V5() = default;
};
