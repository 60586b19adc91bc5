#pragma once

#include "AAX_HostReference.h"
#include "AAX_IACFPageTable.h"
#include "AAX_IPageTable.h"

/** The library's proxy of a host page table: made by the controller's page-table requests
    (the caller owns it) or built around a table the host hands in. Asks the table for
    versions 1 and 2; nothing in the library calls its operations.
*/
class AAX_VPageTable  : public AAX_IPageTable
{
public:
    explicit AAX_VPageTable (IACFUnknown* table);
    ~AAX_VPageTable() override = default;

    AAX_Result HostOpA() override;
    AAX_Result HostOpB() override;
    AAX_Result HostOpC() override;
    AAX_Result HostOpD() override;
    AAX_Result HostOpE() override;
    AAX_Result HostOpF() override;
    AAX_Result HostOpG() override;
    AAX_Result HostOpH() override;
    AAX_Result HostOpI() override;
    AAX_Result HostOpJ() override;
    AAX_Result HostOpK() override;
    AAX_Result HostOpL() override;
    AAX_Result HostOpM() override;
    AAX_Result HostOpN() override;
    AAX_Result HostOpO() override;
    AAX_Result HostOpP() override;
    AAX_Result HostOpQ() override;

    /** Whether the table granted version 1, the one a page-table request needs. */
    [[nodiscard]] bool HasVersion1() const noexcept   { return static_cast<bool> (mIPageTable); }

private:
    AAX::HostReference<AAX_IACFPageTable> mIPageTable;
    AAX::HostReference<AAX_IACFPageTable_V2> mIPageTableV2;

    AAX_VPageTable (const AAX_VPageTable&) = delete;
    AAX_VPageTable& operator= (const AAX_VPageTable&) = delete;
};
