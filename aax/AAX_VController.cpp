/*
 * Wraps a host object as a controller: the constructor asks the host for five controller versions
 * and, on its own, for an object factory, and each method forwards to the one version that carries
 * its operation. Operations of the base version fall back to AAX_ERROR_NULL_OBJECT and those of V2
 * and later to AAX_ERROR_UNIMPLEMENTED. The page-table methods run in three steps:
 * CreateEmptyPageTable makes an empty table through the factory, a V4 or V5 operation fills it,
 * and the filled table is wrapped in a new AAX_VPageTable. The object must be built with the host
 * before any call, and its only state is the version references and the factory.
 */
#include "Interfaces/AAX_VController.h"

#include "Interfaces/AAX_Errors.h"
#include "Interfaces/AAX_UIDs.h"
#include "Interfaces/AAX_VPageTable.h"

AAX_VController::AAX_VController (IACFUnknown* host)
{
    // Each version is queried on its own, so a version the host lacks leaves only its own
    // reference empty, and methods using it return their fallback result.
    mIController.Query (host, AAXIID_Controller);
    mIControllerV2.Query (host, AAXIID_ControllerV2);
    mIControllerV3.Query (host, AAXIID_ControllerV3);
    mIControllerV4.Query (host, AAXIID_ControllerV4);
    mIControllerV5.Query (host, AAXIID_ControllerV5);

    // Only page tables need the factory; a host that refuses it still gets a working controller.
    AAX::HostReference<HostObjectFactory> factory;

    // Only a non-negative query result fills mIHostObjectFactory; otherwise it stays empty,
    // CreateEmptyPageTable yields no table, and every ObtainPageTable call returns null.
    if (factory.Query (host, AAXIID_HostObjectFactory) >= 0)
        mIHostObjectFactory = std::move (factory);
}

//==============================================================================
AAX_Result AAX_VController::HostOpA()                                       { return mIController.Forward (&AAX_IACFController::HostOpA, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VController::GetSampleRate (AAX_CSampleRate* sampleRate) const       { return mIController.Forward (&AAX_IACFController::ReadSampleRate, AAX_ERROR_NULL_OBJECT, sampleRate); }
AAX_Result AAX_VController::GetInputStemFormat (AAX_EStemFormat* stemFormat) const  { return mIController.Forward (&AAX_IACFController::ReadInputStemFormat, AAX_ERROR_NULL_OBJECT, stemFormat); }
AAX_Result AAX_VController::GetOutputStemFormat (AAX_EStemFormat* stemFormat) const { return mIController.Forward (&AAX_IACFController::ReadOutputStemFormat, AAX_ERROR_NULL_OBJECT, stemFormat); }
AAX_Result AAX_VController::HostOpB()                                       { return mIController.Forward (&AAX_IACFController::HostOpB, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VController::HostOpC()                                       { return mIController.Forward (&AAX_IACFController::HostOpC, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VController::HostOpD()                                       { return mIController.Forward (&AAX_IACFController::HostOpD, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VController::SetSignalLatency (int32_t latencySamples)       { return mIController.Forward (&AAX_IACFController::ReportLatency, AAX_ERROR_NULL_OBJECT, latencySamples); }
AAX_Result AAX_VController::HostOpE()                                       { return mIController.Forward (&AAX_IACFController::HostOpE, AAX_ERROR_NULL_OBJECT); }

AAX_Result AAX_VController::SendPacket (AAX_CFieldIndex portId, const void* data, uint32_t size)
{
    // The data pointer and size go to the host unchanged; the controller itself neither reads nor
    // copies the bytes.
    return mIController.Forward (&AAX_IACFController::SendPacket, AAX_ERROR_NULL_OBJECT, portId, data, size);
}

// HostOpF and HostOpG share the single V2 operation HostOpFG; HostOpF fills the two trailing
// arguments with zero, so HostOpF (5) reaches the host as HostOpFG (5, 0, 0).
AAX_Result AAX_VController::HostOpF (int32_t value)                         { return mIControllerV2.Forward (&AAX_IACFController_V2::HostOpFG, AAX_ERROR_UNIMPLEMENTED, value, 0, 0); }
AAX_Result AAX_VController::HostOpG (int32_t first, int32_t second, int32_t third) { return mIControllerV2.Forward (&AAX_IACFController_V2::HostOpFG, AAX_ERROR_UNIMPLEMENTED, first, second, third); }
AAX_Result AAX_VController::HostOpH()                                       { return mIController.Forward (&AAX_IACFController::HostOpH, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VController::HostOpI()                                       { return mIController.Forward (&AAX_IACFController::HostOpI, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VController::HostOpJ()                                       { return mIController.Forward (&AAX_IACFController::HostOpJ, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VController::HostOpK()                                       { return mIController.Forward (&AAX_IACFController::HostOpK, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VController::HostOpL()                                       { return mIController.Forward (&AAX_IACFController::HostOpL, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VController::HostOpM()                                       { return mIController.Forward (&AAX_IACFController::HostOpM, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VController::HostOpN()                                       { return mIController.Forward (&AAX_IACFController::HostOpN, AAX_ERROR_NULL_OBJECT); }
AAX_Result AAX_VController::HostOpO()                                       { return mIControllerV2.Forward (&AAX_IACFController_V2::HostOpO, AAX_ERROR_UNIMPLEMENTED); }

AAX_Result AAX_VController::HostOpP (void** out)
{
    // Without V2 the host never sees out, so it is cleared here to give the caller a null pointer
    // along with AAX_ERROR_UNIMPLEMENTED; with V2 present, writing out is left to the host.
    if (! mIControllerV2 && out != nullptr)
        *out = nullptr;

    return mIControllerV2.Forward (&AAX_IACFController_V2::HostOpP, AAX_ERROR_UNIMPLEMENTED, out);
}

AAX_Result AAX_VController::HostOpQ()                                       { return mIControllerV2.Forward (&AAX_IACFController_V2::HostOpQ, AAX_ERROR_UNIMPLEMENTED); }
AAX_Result AAX_VController::HostOpR()                                       { return mIControllerV3.Forward (&AAX_IACFController_V3::HostOpR, AAX_ERROR_UNIMPLEMENTED); }

AAX_Result AAX_VController::GetIsAudioSuite (AAX_CBoolean* isAudioSuite) const
{
    // The framework reads the flag without looking at the result: a host without the flag's
    // version must leave it set to "not AudioSuite" rather than unset.
    if (isAudioSuite != nullptr)
        *isAudioSuite = false;

    return mIControllerV3.Forward (&AAX_IACFController_V3::ReadMainOutputOnlyFlag, AAX_ERROR_UNIMPLEMENTED, isAudioSuite);
}

//==============================================================================
AAX_IPageTable* AAX_VController::ObtainPageTable1 (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) const
{
    // Tables 1 and 2 need controller V4, tables 3 and 4 need V5; each caller's arguments pass
    // through unchanged, and the template appends the table to fill as the last argument.
    return ObtainPageTable (mIControllerV4, &AAX_IACFController_V4::ObtainPageTable1, a, b, c, d, e);
}

AAX_IPageTable* AAX_VController::ObtainPageTable2 (intptr_t a, intptr_t b, int32_t c, int32_t d) const
{
    return ObtainPageTable (mIControllerV4, &AAX_IACFController_V4::ObtainPageTable2, a, b, c, d);
}

AAX_IPageTable* AAX_VController::ObtainPageTable3 (intptr_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) const
{
    return ObtainPageTable (mIControllerV5, &AAX_IACFController_V5::ObtainPageTable3, a, b, c, d, e, f, g);
}

AAX_IPageTable* AAX_VController::ObtainPageTable4 (intptr_t a, int32_t b, intptr_t c, int32_t d, int32_t e) const
{
    return ObtainPageTable (mIControllerV5, &AAX_IACFController_V5::ObtainPageTable4, a, b, c, d, e);
}

template <typename Version, typename Operation, typename... Args>
AAX_IPageTable* AAX_VController::ObtainPageTable (const AAX::HostReference<Version>& version, Operation operation, Args... args) const
{
    // Without the needed version no empty table is made at all, so the factory is not asked for an
    // object that could never be filled.
    if (! version)
        return nullptr;

    // Our reference to the empty table goes back on every path; a proxy takes its own.
    AAX::HostReference<IACFUnknown> table;
    IACFUnknown* created = nullptr;
    // CreateEmptyPageTable leaves created null when there is no factory or the factory refuses the
    // class.
    CreateEmptyPageTable (&created);
    table.Adopt (created);

    // The operation gets the caller's arguments followed by the table; a nonzero result or a null
    // table gives null, so with no factory the host is still called with a null table but its
    // answer is discarded.
    if ((version.Guarded().*operation) (args..., table.Get()) != 0 || ! table)
        return nullptr;

    // The proxy queries PageTable and PageTableV2 on the filled table; it is allocated here and
    // handed to the caller, who holds it from then on.
    return new AAX_VPageTable (table.Get());
}

void AAX_VController::CreateEmptyPageTable (IACFUnknown** table) const
{
    // A null destination is ignored; otherwise it is set to null first, so every early return
    // below leaves the caller a null table.
    if (table == nullptr)
        return;

    *table = nullptr;

    if (! mIHostObjectFactory)
        return;

    AAX::HostReference<IACFUnknown> created;

    // Creation must return exactly 0; Relinquish then hands the created reference to the caller
    // instead of letting it go at the end of this scope, and ObtainPageTable adopts it.
    if (created.Create (mIHostObjectFactory.Guarded(), AAXCLSID_EmptyPageTable, AAXIID_PageTableV2) == 0)
        *table = created.Relinquish();
}
