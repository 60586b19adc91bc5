/*
 * Wraps a host page table for the library: the constructor queries the base and V2 page-table
 * interfaces on the one table object, HostOpA to HostOpI forward to the base interface and HostOpJ
 * to HostOpQ to V2. Unlike the controller, operations of the base version also fall back to
 * AAX_ERROR_UNIMPLEMENTED, so a table lacking either version reports every missing operation with
 * the same result.
 */
#include "Interfaces/AAX_VPageTable.h"

#include "Interfaces/AAX_Errors.h"
#include "Interfaces/AAX_UIDs.h"

AAX_VPageTable::AAX_VPageTable (IACFUnknown* table)
{
    // The two queries are independent; a table offering only one version still answers that
    // version's operations.
    mIPageTable.Query (table, AAXIID_PageTable);
    mIPageTableV2.Query (table, AAXIID_PageTableV2);
}

AAX_Result AAX_VPageTable::HostOpA()   { return mIPageTable.Forward (&AAX_IACFPageTable::HostOpA, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpB()   { return mIPageTable.Forward (&AAX_IACFPageTable::HostOpB, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpC()   { return mIPageTable.Forward (&AAX_IACFPageTable::HostOpC, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpD()   { return mIPageTable.Forward (&AAX_IACFPageTable::HostOpD, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpE()   { return mIPageTable.Forward (&AAX_IACFPageTable::HostOpE, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpF()   { return mIPageTable.Forward (&AAX_IACFPageTable::HostOpF, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpG()   { return mIPageTable.Forward (&AAX_IACFPageTable::HostOpG, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpH()   { return mIPageTable.Forward (&AAX_IACFPageTable::HostOpH, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpI()   { return mIPageTable.Forward (&AAX_IACFPageTable::HostOpI, AAX_ERROR_UNIMPLEMENTED); }
// From here on operations need PageTableV2, the interface CreateEmptyPageTable asks for when it
// makes a table.
AAX_Result AAX_VPageTable::HostOpJ()   { return mIPageTableV2.Forward (&AAX_IACFPageTable_V2::HostOpJ, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpK()   { return mIPageTableV2.Forward (&AAX_IACFPageTable_V2::HostOpK, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpL()   { return mIPageTableV2.Forward (&AAX_IACFPageTable_V2::HostOpL, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpM()   { return mIPageTableV2.Forward (&AAX_IACFPageTable_V2::HostOpM, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpN()   { return mIPageTableV2.Forward (&AAX_IACFPageTable_V2::HostOpN, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpO()   { return mIPageTableV2.Forward (&AAX_IACFPageTable_V2::HostOpO, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpP()   { return mIPageTableV2.Forward (&AAX_IACFPageTable_V2::HostOpP, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VPageTable::HostOpQ()   { return mIPageTableV2.Forward (&AAX_IACFPageTable_V2::HostOpQ, AAX_ERROR_UNIMPLEMENTED); }
