#pragma once

#include "AAX_HostReference.h"
#include "AAX_IACFController.h"
#include "AAX_IController.h"

/** The library's proxy of the host's controller of one effect instance.

    Built by each effect base from the host object its attach operation receives, and deleted
    by it. Asks the host once for controller versions 1 to 5 and for its object factory; a
    host without the factory gives a working controller that makes no page tables.
*/
class AAX_VController  : public AAX_IController
{
public:
    explicit AAX_VController (IACFUnknown* host);
    ~AAX_VController() override = default;

    AAX_Result HostOpA() override;
    AAX_Result GetSampleRate (AAX_CSampleRate* sampleRate) const override;
    AAX_Result GetInputStemFormat (AAX_EStemFormat* stemFormat) const override;
    AAX_Result GetOutputStemFormat (AAX_EStemFormat* stemFormat) const override;
    AAX_Result HostOpB() override;
    AAX_Result HostOpC() override;
    AAX_Result HostOpD() override;
    AAX_Result SetSignalLatency (int32_t latencySamples) override;
    AAX_Result HostOpE() override;
    AAX_Result SendPacket (AAX_CFieldIndex portId, const void* data, uint32_t size) override;
    AAX_Result HostOpF (int32_t value) override;
    AAX_Result HostOpG (int32_t first, int32_t second, int32_t third) override;
    AAX_Result HostOpH() override;
    AAX_Result HostOpI() override;
    AAX_Result HostOpJ() override;
    AAX_Result HostOpK() override;
    AAX_Result HostOpL() override;
    AAX_Result HostOpM() override;
    AAX_Result HostOpN() override;
    AAX_Result HostOpO() override;

    /** Without version 2 writes null to out's target before answering. */
    AAX_Result HostOpP (void** out) override;

    AAX_Result HostOpQ() override;
    AAX_Result HostOpR() override;
    AAX_Result GetIsAudioSuite (AAX_CBoolean* isAudioSuite) const override;

    AAX_IPageTable* ObtainPageTable1 (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) const override;
    AAX_IPageTable* ObtainPageTable2 (intptr_t a, intptr_t b, int32_t c, int32_t d) const override;
    AAX_IPageTable* ObtainPageTable3 (intptr_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) const override;
    AAX_IPageTable* ObtainPageTable4 (intptr_t a, int32_t b, intptr_t c, int32_t d, int32_t e) const override;

    /** Has the host create an empty page table (one reference, owned by the caller), or
        writes null when there is no factory or the host fails.
    */
    void CreateEmptyPageTable (IACFUnknown** table) const;

private:
    /** Sends a page-table request with a fresh empty table and wraps the filled table in a
        new proxy; null when the version is missing, the host fails or there is no table.
    */
    template <typename Version, typename Operation, typename... Args>
    AAX_IPageTable* ObtainPageTable (const AAX::HostReference<Version>& version, Operation operation, Args... args) const;

    AAX::HostReference<AAX_IACFController> mIController;
    AAX::HostReference<AAX_IACFController_V2> mIControllerV2;
    AAX::HostReference<AAX_IACFController_V3> mIControllerV3;
    AAX::HostReference<AAX_IACFController_V4> mIControllerV4;
    AAX::HostReference<AAX_IACFController_V5> mIControllerV5;
    AAX::HostReference<HostObjectFactory> mIHostObjectFactory;

    AAX_VController (const AAX_VController&) = delete;
    AAX_VController& operator= (const AAX_VController&) = delete;
};
