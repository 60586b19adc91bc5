/*
 * Declares the interface a host uses to drive an effect's data model, in four versions, each
 * derived from the one before. Version 1 covers attachment, notifications, parameter lookup, text
 * conversion, value edits and gestures, field data, saved-state chunks and change counts. Version
 * 2 adds response curves, version 3 adds their meters and display range, and version 4 adds
 * page-table requests. Every destructor is protected, so none of these objects can be deleted
 * through an interface pointer.
 */
#pragma once

#include "AAX_Enums.h"
#include "IACFUnknown.h"

/* Forward declarations are enough here because both types appear only as pointers or references. */
class AAX_IString;
class AAX_IParameter;

/** The host-facing interface of an effect's data model, version 1.

    Implemented by AAX_CEffectParameters. The host calls the operations by position, so their
    order across the four versions is a fixed contract; each version extends the one before.
    Parameter identifiers are NUL-terminated byte strings; texts go out through AAX_IString.
    Every operation answers with a result code; an unregistered identifier gives
    AAX_ERROR_INVALID_PARAMETER_ID unless an operation says otherwise.
*/
class AAX_IACFEffectParameters  : public IACFUnknown
{
public:
    virtual AAX_Result AttachToHost (IACFUnknown* host) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) = 0;

    virtual AAX_Result CountParameters (int32_t* count) const = 0;
    virtual AAX_Result FetchMasterBypassId (AAX_IString* identifier) const = 0;
    virtual AAX_Result FetchAutomatable (AAX_CParamID identifier, bool* automatable) const = 0;
    virtual AAX_Result FetchStepCount (AAX_CParamID identifier, int32_t* steps) const = 0;
    virtual AAX_Result GetParameterName (AAX_CParamID identifier, AAX_IString* name) const = 0;
    virtual AAX_Result GetParameterNameOfLength (AAX_CParamID identifier, AAX_IString* name, int32_t length) const = 0;
    virtual AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID identifier, double* value) const = 0;
    virtual AAX_Result AssignDefaultNormalized (AAX_CParamID identifier, double value) = 0;
    virtual AAX_Result FetchParameterKind (AAX_CParamID identifier, int32_t* kind) const = 0;
    virtual AAX_Result FetchOrientationFlags (AAX_CParamID identifier, int32_t* flags) const = 0;
    /* FindParameter hands back the parameter object through the out-pointer, while the two
       operations after it translate between an identifier and an integer index. */
    virtual AAX_Result FindParameter (AAX_CParamID identifier, AAX_IParameter** parameter) const = 0;
    virtual AAX_Result FindParameterIndex (AAX_CParamID identifier, int32_t* index) const = 0;
    virtual AAX_Result FetchParameterIdAt (int32_t index, AAX_IString* identifier) const = 0;
    /* Reserved operations hold their slots so that every later operation stays at the position the
       host expects; removing or reordering any declaration here shifts all that follow. */
    virtual AAX_Result ReservedOperationA (int32_t first, int32_t second, int32_t* out) const = 0;
    /* These are const, so they convert between text and a normalized value without changing the
       parameter; maxChars bounds the produced text. */
    virtual AAX_Result GetParameterValueFromString (AAX_CParamID identifier, double* value, const AAX_IString& text) const = 0;
    virtual AAX_Result GetParameterStringFromValue (AAX_CParamID identifier, double value, AAX_IString* text, int32_t maxChars) const = 0;
    virtual AAX_Result FetchValueText (AAX_CParamID identifier, AAX_IString* text, int32_t maxChars) const = 0;
    virtual AAX_Result GetParameterNormalizedValue (AAX_CParamID identifier, double* value) const = 0;
    /* SetParameterNormalizedValue takes an absolute normalized value, and
       SetParameterNormalizedRelative takes a delta from the current one. */
    virtual AAX_Result SetParameterNormalizedValue (AAX_CParamID identifier, double value) = 0;
    virtual AAX_Result SetParameterNormalizedRelative (AAX_CParamID identifier, double delta) = 0;
    /* TouchParameter and ReleaseParameter bracket a user gesture on one parameter. */
    virtual AAX_Result TouchParameter (AAX_CParamID identifier) = 0;
    virtual AAX_Result ReleaseParameter (AAX_CParamID identifier) = 0;
    virtual AAX_Result ReservedOperationB (AAX_CParamID identifier) = 0;
    /* The source tells the model where a value change came from. */
    virtual AAX_Result UpdateParameterNormalizedValue (AAX_CParamID identifier, double value, AAX_EUpdateSource source) = 0;
    virtual AAX_Result CommitNormalizedByDelta (AAX_CParamID identifier, double delta) = 0;
    virtual AAX_Result FlushPackets() = 0;
    /* The caller supplies a buffer of size bytes for the given field index. */
    virtual AAX_Result ResetFieldData (AAX_CFieldIndex field, void* data, uint32_t size) const = 0;
    /* The chunk operations walk saved state: a count, then an identifier by index, a byte size,
       and a fetch or restore by identifier. */
    virtual AAX_Result GetNumberOfChunks (int32_t* count) const = 0;
    virtual AAX_Result GetChunkIDFromIndex (int32_t index, AAX_CTypeID* chunkId) const = 0;
    virtual AAX_Result GetChunkSize (AAX_CTypeID chunkId, uint32_t* size) const = 0;
    virtual AAX_Result GetChunk (AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) const = 0;
    virtual AAX_Result SetChunk (AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk) = 0;
    /* The comparison result goes out through isEqual, not through the result code. */
    virtual AAX_Result CompareWithChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) = 0;
    virtual AAX_Result GetNumberOfChanges (int32_t* count) const = 0;
    virtual AAX_Result ReservedOperationC() = 0;

protected:
    ~AAX_IACFEffectParameters() = default;
};

/** Version 2: response curves. */
class AAX_IACFEffectParameters_V2  : public AAX_IACFEffectParameters
{
public:
    /* Each of the count inputs maps to the output at the same position, so outputs must hold count
       floats. */
    virtual AAX_Result GetCurveData (AAX_CTypeID curveType, const float* inputs, uint32_t count, float* outputs) const = 0;
    virtual AAX_Result ReservedOperationD (int32_t first, int32_t second, int32_t third, uint32_t* out) const = 0;
    virtual AAX_Result ReservedOperationE() = 0;
    virtual AAX_Result ReservedOperationF() = 0;
    virtual AAX_Result ReservedOperationG() = 0;
    virtual AAX_Result ReservedOperationH() = 0;
    virtual AAX_Result ReservedOperationI() = 0;

protected:
    ~AAX_IACFEffectParameters_V2() = default;
};

/** Version 3: the meters and display range of response curves. */
class AAX_IACFEffectParameters_V3  : public AAX_IACFEffectParameters_V2
{
public:
    /* Gives the two meter identifiers that go with a curve type, one per axis. */
    virtual AAX_Result GetCurveDataMeterIds (AAX_CTypeID curveType, uint32_t* xMeterId, uint32_t* yMeterId) const = 0;
    virtual AAX_Result GetCurveDataDisplayRange (AAX_CTypeID curveType, float* xMin, float* xMax, float* yMin, float* yMax) const = 0;

protected:
    ~AAX_IACFEffectParameters_V3() = default;
};

/** Version 4: page tables for control surfaces. */
class AAX_IACFEffectParameters_V4  : public AAX_IACFEffectParameters_V3
{
public:
    /* The page table to work on arrives as the last argument. */
    virtual AAX_Result ReceivePageTableRequest (int32_t first, int32_t second, int32_t third, IACFUnknown* table) = 0;

protected:
    ~AAX_IACFEffectParameters_V4() = default;
};
