#pragma once

#include <mutex>
#include <set>
#include <string>

#include "AAX_CChunkDataParser.h"
#include "AAX_CPacketDispatcher.h"
#include "AAX_CParameter.h"
#include "AAX_IController.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IPageTable.h"
#include "AAX_ITransport.h"
#include "ParameterRegistry.h"

/** The identifier the framework gives its master-bypass parameter; the base recognises that
    parameter by this text alone and keeps it out of the chunk.
*/
inline constexpr const char* cDefaultMasterBypassID = "MasterBypassID";

/** The parameter the host's preview notification switches, when an effect registers one. */
inline constexpr const char* cPreviewID = "PreviewID";

/** The one chunk the base keeps: every chunked parameter's value, named for the host. */
inline constexpr AAX_CTypeID cControlsChunkID = 0x656C636B; // 'elck'
inline constexpr const char* cControlsChunkName = "Complete Controls State";

class AAX_VAutomationDelegate;
class AAX_VController;
class AAX_VTransport;

/** The library's base for an effect's data model: the object an AAX host creates once per
    plug-in instance.

    Owns the instance's parameters, answers the host's parameter queries by forwarding them to
    the parameter objects, turns committed values into packets, builds the proxies of the host's
    controller, transport and automation delegate when the host attaches it, and keeps the
    parameter values in the library's chunk. A framework class derives from it, registers its
    parameters in EffectInit and overrides what it needs (JUCE's AAX wrapper does).

    No exception leaves AttachToHost or the chunk operations: they trace what they catch and
    answer AAX_ERROR_UNKNOWN_EXCEPTION. A null output pointer gives AAX_ERROR_NULL_ARGUMENT (a null
    name in GetParameterNameOfLength AAX_ERROR_INVALID_STRING_CONVERSION) and nothing is
    written. The object gives its host proxies back when it is detached, attached again or
    released without a detach.

    Chunk operations may run on different host threads (the size measured on one, the chunk
    written on another): they share the chunk parser and the measured size under a lock of
    their own, which nothing on the audio thread takes.
*/
class AAX_CEffectParameters  : public AAX_IEffectParameters
{
public:
    AAX_CEffectParameters();
    ~AAX_CEffectParameters() override;

    int32_t PrivateQueryInterface (const AAX_GUID& iid, void** out) override;

    //==============================================================================
    AAX_Result AttachToHost (IACFUnknown* host) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) override;

    AAX_Result CountParameters (int32_t* count) const override;
    AAX_Result FetchMasterBypassId (AAX_IString* identifier) const override;
    AAX_Result FetchAutomatable (AAX_CParamID identifier, bool* automatable) const override;
    AAX_Result FetchStepCount (AAX_CParamID identifier, int32_t* steps) const override;
    AAX_Result GetParameterName (AAX_CParamID identifier, AAX_IString* name) const override;
    AAX_Result GetParameterNameOfLength (AAX_CParamID identifier, AAX_IString* name, int32_t length) const override;
    AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID identifier, double* value) const override;
    AAX_Result AssignDefaultNormalized (AAX_CParamID identifier, double value) override;
    AAX_Result FetchParameterKind (AAX_CParamID identifier, int32_t* kind) const override;
    AAX_Result FetchOrientationFlags (AAX_CParamID identifier, int32_t* flags) const override;
    AAX_Result FindParameter (AAX_CParamID identifier, AAX_IParameter** parameter) const override;
    AAX_Result FindParameterIndex (AAX_CParamID identifier, int32_t* index) const override;
    AAX_Result FetchParameterIdAt (int32_t index, AAX_IString* identifier) const override;
    AAX_Result ReservedOperationA (int32_t first, int32_t second, int32_t* out) const override;
    AAX_Result GetParameterValueFromString (AAX_CParamID identifier, double* value, const AAX_IString& text) const override;
    AAX_Result GetParameterStringFromValue (AAX_CParamID identifier, double value, AAX_IString* text, int32_t maxChars) const override;
    AAX_Result FetchValueText (AAX_CParamID identifier, AAX_IString* text, int32_t maxChars) const override;
    AAX_Result GetParameterNormalizedValue (AAX_CParamID identifier, double* value) const override;
    AAX_Result SetParameterNormalizedValue (AAX_CParamID identifier, double value) override;
    AAX_Result SetParameterNormalizedRelative (AAX_CParamID identifier, double delta) override;
    AAX_Result TouchParameter (AAX_CParamID identifier) override;
    AAX_Result ReleaseParameter (AAX_CParamID identifier) override;
    AAX_Result ReservedOperationB (AAX_CParamID identifier) override;
    AAX_Result UpdateParameterNormalizedValue (AAX_CParamID identifier, double value, AAX_EUpdateSource source) override;
    AAX_Result CommitNormalizedByDelta (AAX_CParamID identifier, double delta) override;
    AAX_Result FlushPackets() override;
    AAX_Result ResetFieldData (AAX_CFieldIndex field, void* data, uint32_t size) const override;
    AAX_Result GetNumberOfChunks (int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex (int32_t index, AAX_CTypeID* chunkId) const override;
    AAX_Result GetChunkSize (AAX_CTypeID chunkId, uint32_t* size) const override;
    AAX_Result GetChunk (AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) const override;
    AAX_Result SetChunk (AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk) override;
    AAX_Result CompareWithChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) override;
    AAX_Result GetNumberOfChanges (int32_t* count) const override;
    AAX_Result ReservedOperationC() override;

    AAX_Result GetCurveData (AAX_CTypeID curveType, const float* inputs, uint32_t count, float* outputs) const override;
    AAX_Result ReservedOperationD (int32_t first, int32_t second, int32_t third, uint32_t* out) const override;
    AAX_Result ReservedOperationE() override;
    AAX_Result ReservedOperationF() override;
    AAX_Result ReservedOperationG() override;
    AAX_Result ReservedOperationH() override;
    AAX_Result ReservedOperationI() override;

    AAX_Result GetCurveDataMeterIds (AAX_CTypeID curveType, uint32_t* xMeterId, uint32_t* yMeterId) const override;
    AAX_Result GetCurveDataDisplayRange (AAX_CTypeID curveType, float* xMin, float* xMax, float* yMin, float* yMax) const override;

    AAX_Result ReceivePageTableRequest (int32_t first, int32_t second, int32_t third, IACFUnknown* table) override;

    //==============================================================================
    /** Fills a page table the host asked for; the base has none. */
    virtual AAX_Result FillPageTable (int32_t first, int32_t second, AAX_IPageTable* table) const;

    /** Called while attaching: a derived class creates and registers its parameters here. */
    virtual AAX_Result EffectInit();

    //==============================================================================
    /** The host's controller and transport; null before the host attaches the object. */
    AAX_IController* Controller();
    const AAX_IController* Controller() const;
    AAX_ITransport* Transport();
    const AAX_ITransport* Transport() const;

    /** Keeps a parameter out of the chunk; null and repeated identifiers change nothing. */
    void ExcludeFromChunk (AAX_CParamID identifier);

    /** Rebuilds the chunk parser's entries from the current values of the chunked parameters. */
    void CollectChunkEntries() const;

protected:
    int32_t mNumPlugInChanges = 0;
    mutable int32_t mExpectedChunkSize = 0;
    mutable AAX_CChunkDataParser mChunkParser;
    int32_t mNumChunkedParameters = 0;
    AAX_CPacketDispatcher mPacketDispatcher;
    ParameterRegistry mParameterManager;
    std::set<std::string> mChunkExclusionSet;
    AAX_VController* mController = nullptr;
    AAX_VTransport* mTransport = nullptr;
    AAX_VAutomationDelegate* mAutomationDelegate = nullptr;

private:
    /** Deletes every parameter and then the three proxies, so each parameter still reaches
        the automation delegate it withdraws from; the dispatcher is left without a controller.
    */
    void ReleaseHostAttachment();

    AAX_Result AttachToHostUnguarded (IACFUnknown* host);

    /** Rebuilds the parser's entries under the lock the caller holds; returns the number of
        indices the registry had no parameter for, which the caller reports without the lock.
    */
    int32_t CollectChunkEntriesLocked() const;

    /** Loads the record into the shared parser under the lock and returns a copy of it, which
        the caller reads without the lock while it calls into the host.
    */
    AAX_CChunkDataParser LoadChunkShared (const AAX_SPlugInChunk* chunk);

    /** Serialises the chunk operations while they read or change the parser and the measured
        size; it is never held across a call into the host, which may wait there for another
        thread's chunk operation. Recursive, so that code of the derived class reached
        under it (its parameter count and value reads) may start a chunk operation.
    */
    mutable std::recursive_mutex mChunkMutex;

    AAX_CEffectParameters (const AAX_CEffectParameters&) = delete;
    AAX_CEffectParameters& operator= (const AAX_CEffectParameters&) = delete;
};
