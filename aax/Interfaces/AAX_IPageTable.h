#pragma once

#include "AAX.h"

/** A host page table (the layout of parameters on control surfaces). The library passes
    page tables between the host and the effect and calls none of their operations.
*/
class AAX_IPageTable
{
public:
    virtual ~AAX_IPageTable() = default;

    /** Placeholders for the host's page-table operations, in the host's order. */
    virtual AAX_Result HostOpA() = 0;
    virtual AAX_Result HostOpB() = 0;
    virtual AAX_Result HostOpC() = 0;
    virtual AAX_Result HostOpD() = 0;
    virtual AAX_Result HostOpE() = 0;
    virtual AAX_Result HostOpF() = 0;
    virtual AAX_Result HostOpG() = 0;
    virtual AAX_Result HostOpH() = 0;
    virtual AAX_Result HostOpI() = 0;
    virtual AAX_Result HostOpJ() = 0;
    virtual AAX_Result HostOpK() = 0;
    virtual AAX_Result HostOpL() = 0;
    virtual AAX_Result HostOpM() = 0;
    virtual AAX_Result HostOpN() = 0;
    virtual AAX_Result HostOpO() = 0;
    virtual AAX_Result HostOpP() = 0;
    virtual AAX_Result HostOpQ() = 0;
};
