#pragma once

#include "IACFUnknown.h"

/** A host page table (the layout of parameters on control surfaces), version by version.

    Implemented by the host. The library passes page tables between the host and the effect
    and calls none of these slots itself; they are placeholders at their entry numbers.
*/
class AAX_IACFPageTable  : public IACFUnknown
{
public:
    /*  3 */ virtual int32_t HostOpA() = 0;
    /*  4 */ virtual int32_t HostOpB() = 0;
    /*  5 */ virtual int32_t HostOpC() = 0;
    /*  6 */ virtual int32_t HostOpD() = 0;
    /*  7 */ virtual int32_t HostOpE() = 0;
    /*  8 */ virtual int32_t HostOpF() = 0;
    /*  9 */ virtual int32_t HostOpG() = 0;
    /* 10 */ virtual int32_t HostOpH() = 0;
    /* 11 */ virtual int32_t HostOpI() = 0;

protected:
    ~AAX_IACFPageTable() = default;
};

class AAX_IACFPageTable_V2  : public AAX_IACFPageTable
{
public:
    /* 12 */ virtual int32_t HostOpJ() = 0;
    /* 13 */ virtual int32_t HostOpK() = 0;
    /* 14 */ virtual int32_t HostOpL() = 0;
    /* 15 */ virtual int32_t HostOpM() = 0;
    /* 16 */ virtual int32_t HostOpN() = 0;
    /* 17 */ virtual int32_t HostOpO() = 0;
    /* 18 */ virtual int32_t HostOpP() = 0;
    /* 19 */ virtual int32_t HostOpQ() = 0;

protected:
    ~AAX_IACFPageTable_V2() = default;
};
