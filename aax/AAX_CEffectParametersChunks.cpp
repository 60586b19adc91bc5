#include "Interfaces/AAX_CEffectParameters.h"

#include <cmath>
#include <cstring>

#include "Interfaces/AAX_Assert.h"
#include "HostCallGuard.h"

// The 'elck' chunk: one entry per registered parameter, in registration order, except the
// parameters kept out of it (the master bypass). Each parameter's value kind decides the
// entry: floats and doubles as Double entries, int32 and bool values as Int32 entries, texts
// as Text entries.

namespace
{
    /** A parameter's value as the chunk keeps it: the first typed read the parameter offers,
        asked in a fixed order, decides the kind.
    */
    struct ChunkValue
    {
        enum class Kind { None, Float, Int32, Bool, Double, Text };

        explicit ChunkValue (const AAX_IParameter& parameter)
        {
            if (parameter.ReadAsFloat (&floatValue))         kind = Kind::Float;
            else if (parameter.ReadAsInt32 (&int32Value))    kind = Kind::Int32;
            else if (parameter.ReadAsBool (&boolValue))      kind = Kind::Bool;
            else if (parameter.ReadAsDouble (&doubleValue))  kind = Kind::Double;
            else if (parameter.ReadAsText (&textValue))      kind = Kind::Text;
        }

        Kind kind = Kind::None;
        float floatValue = 0.0f;
        int32_t int32Value = 0;
        bool boolValue = false;
        double doubleValue = 0.0;
        AAX_CString textValue;
    };

    enum class Missing { Report, Skip };

    /** Tells the host of indices the registry had no parameter for. */
    void ReportMissingParameters (int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            AAX::ReportAssertion (__FILE__, __LINE__, "NULL != parameter");
    }

    AAX_IParameter* RegisteredParameterAt (const ParameterRegistry& registry, int32_t index)
    {
        const auto& parameters = registry.mParameters;
        return index >= 0 && static_cast<size_t> (index) < parameters.size() ? parameters[static_cast<size_t> (index)] : nullptr;
    }

    /** The parameter at index when it takes part in the chunk; null for an excluded one and
        for an index the registry has no parameter for, which is reported to the host when asked.
    */
    AAX_IParameter* ChunkedParameterAt (const ParameterRegistry& registry, const std::set<std::string>& excluded,
                                        int32_t index, Missing missing)
    {
        auto* const parameter = RegisteredParameterAt (registry, index);

        if (parameter == nullptr)
        {
            if (missing == Missing::Report)
                ReportMissingParameters (1);

            return nullptr;
        }

        return excluded.count (parameter->Identifier()) == 0 ? parameter : nullptr;
    }

    bool SameText (const AAX_CString& a, const AAX_CString& b)
    {
        return a.Size() == b.Size() && std::memcmp (a.Get(), b.Get(), a.Size()) == 0;
    }

    /** Whether the parser's entry for the parameter holds the parameter's value; a missing
        entry, one of another type and a NaN on either side are all differences.
    */
    bool EntryMatches (AAX_CChunkDataParser& parser, AAX_CParamID identifier, const ChunkValue& value)
    {
        using Kind = ChunkValue::Kind;
        double storedDouble = 0.0;
        int32_t storedInt32 = 0;
        AAX_CString storedText;

        switch (value.kind)
        {
            case Kind::Float:
                return parser.FetchDoubleEntry (identifier, &storedDouble)
                        && static_cast<float> (storedDouble) == value.floatValue;

            case Kind::Int32:
                return parser.FetchInt32Entry (identifier, &storedInt32) && storedInt32 == value.int32Value;

            case Kind::Bool:
                return parser.FetchInt32Entry (identifier, &storedInt32) && (storedInt32 != 0) == value.boolValue;

            // Doubles are compared at float precision: a host's round trip may not keep more.
            case Kind::Double:
                return parser.FetchDoubleEntry (identifier, &storedDouble)
                        && static_cast<float> (storedDouble) == static_cast<float> (value.doubleValue);

            case Kind::Text:
                return parser.FetchStringEntry (identifier, &storedText) && SameText (storedText, value.textValue);

            case Kind::None:
                break;
        }

        return true;
    }

    /** Assigns the parser's entry for the parameter when it has the type the parameter's kind
        accepts; anything else leaves the parameter as it is. So does a number entry that is
        not a number: from a damaged chunk, it would reach the audio path and break it for good.
    */
    void AssignFromEntry (AAX_CChunkDataParser& parser, AAX_IParameter& parameter, ChunkValue::Kind kind)
    {
        using Kind = ChunkValue::Kind;
        const auto* const identifier = parameter.Identifier();
        double storedDouble = 0.0;
        int32_t storedInt32 = 0;
        AAX_CString storedText;

        switch (kind)
        {
            case Kind::Float:
                if (parser.FetchDoubleEntry (identifier, &storedDouble) && ! std::isnan (storedDouble))
                    parameter.SetValueWithFloat (static_cast<float> (storedDouble));
                break;

            case Kind::Int32:
                if (parser.FetchInt32Entry (identifier, &storedInt32))
                    parameter.WriteInt32 (storedInt32);
                break;

            case Kind::Bool:
                if (parser.FetchInt32Entry (identifier, &storedInt32))
                    parameter.WriteBool (storedInt32 != 0);
                break;

            case Kind::Double:
                if (parser.FetchDoubleEntry (identifier, &storedDouble) && ! std::isnan (storedDouble))
                    parameter.WriteDouble (storedDouble);
                break;

            case Kind::Text:
                if (parser.FetchStringEntry (identifier, &storedText))
                    parameter.WriteText (storedText);
                break;

            case Kind::None:
                break;
        }
    }
} // namespace

//==============================================================================
void AAX_CEffectParameters::ExcludeFromChunk (AAX_CParamID identifier)
{
    if (identifier != nullptr)
        mChunkExclusionSet.insert (identifier);
}

void AAX_CEffectParameters::CollectChunkEntries() const
{
    int32_t missing = 0;

    {
        const std::lock_guard<std::recursive_mutex> lock (mChunkMutex);
        missing = CollectChunkEntriesLocked();
    }

    ReportMissingParameters (missing);
}

int32_t AAX_CEffectParameters::CollectChunkEntriesLocked() const
{
    mChunkParser.Clear();

    int32_t count = 0, missing = 0;
    CountParameters (&count);

    for (int32_t index = 0; index < count; ++index)
    {
        const auto* const parameter = ChunkedParameterAt (mParameterManager, mChunkExclusionSet, index, Missing::Skip);

        if (parameter == nullptr)
        {
            // Reported by the caller once the lock is given back: the report goes to the host.
            if (RegisteredParameterAt (mParameterManager, index) == nullptr)
                ++missing;

            continue;
        }

        const auto* const identifier = parameter->Identifier();
        const ChunkValue value (*parameter);

        switch (value.kind)
        {
            case ChunkValue::Kind::Float:   mChunkParser.AddDoubleEntry (identifier, static_cast<double> (value.floatValue)); break;
            case ChunkValue::Kind::Int32:   mChunkParser.AddInt32Entry (identifier, value.int32Value); break;
            case ChunkValue::Kind::Bool:    mChunkParser.AddInt32Entry (identifier, value.boolValue ? 1 : 0); break;
            case ChunkValue::Kind::Double:  mChunkParser.AddDoubleEntry (identifier, value.doubleValue); break;
            case ChunkValue::Kind::Text:    mChunkParser.AddStringEntry (identifier, value.textValue); break;
            case ChunkValue::Kind::None:    break;
        }
    }

    return missing;
}

AAX_CChunkDataParser AAX_CEffectParameters::LoadChunkShared (const AAX_SPlugInChunk* chunk)
{
    const std::lock_guard<std::recursive_mutex> lock (mChunkMutex);
    mChunkParser.LoadChunk (chunk);
    return mChunkParser;
}

//==============================================================================
AAX_Result AAX_CEffectParameters::GetNumberOfChunks (int32_t* count) const
{
    if (count == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *count = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex (int32_t index, AAX_CTypeID* chunkId) const
{
    if (chunkId == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *chunkId = index == 0 ? cControlsChunkID : 0;
    return index == 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_CHUNK_INDEX;
}

AAX_Result AAX_CEffectParameters::GetChunkSize (AAX_CTypeID chunkId, uint32_t* size) const
{
    if (size == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    if (chunkId != cControlsChunkID)
    {
        *size = 0;
        return AAX_ERROR_INVALID_CHUNK_ID;
    }

    return AAX::GuardHostCall ("AAX_CEffectParameters::GetChunkSize", [&]() -> AAX_Result
    {
        int32_t missing = 0, measured = 0;

        {
            const std::lock_guard<std::recursive_mutex> lock (mChunkMutex);

            // A measure that fails leaves nothing a write could rely on.
            mExpectedChunkSize = 0;
            missing = CollectChunkEntriesLocked();
            measured = mExpectedChunkSize = mChunkParser.ChunkSize();
        }

        ReportMissingParameters (missing);

        if (measured < 0)
            return AAX_ERROR_INCORRECT_CHUNK_SIZE;

        *size = static_cast<uint32_t> (measured);
        return AAX_SUCCESS;
    });
}

AAX_Result AAX_CEffectParameters::GetChunk (AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) const
{
    if (chunkId != cControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;

    if (chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    return AAX::GuardHostCall ("AAX_CEffectParameters::GetChunk", [&]() -> AAX_Result
    {
        int32_t missing = 0;
        AAX_Result result = AAX_ERROR_INCORRECT_CHUNK_SIZE;

        {
            const std::lock_guard<std::recursive_mutex> lock (mChunkMutex);
            missing = CollectChunkEntriesLocked();

            // The host allocated the record for the size it was told: a chunk that has grown
            // since, or one that was never measured, would not fit.
            const auto size = mChunkParser.ChunkSize();

            if (size == mExpectedChunkSize && mExpectedChunkSize != 0)
            {
                chunk->fVersion = mChunkParser.GetChunkVersion();
                std::memset (chunk->fName, 0, sizeof (chunk->fName));
                std::strncpy (chunk->fName, cControlsChunkName, sizeof (chunk->fName) - 1);

                // Entries just collected are of known types and fit the size measured from
                // them, so this write has nothing to trace to the host.
                result = mChunkParser.GetChunkData (chunk);
            }
        }

        ReportMissingParameters (missing);
        return result;
    });
}

AAX_Result AAX_CEffectParameters::SetChunk (AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk)
{
    if (chunkId != cControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;

    if (chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    return AAX::GuardHostCall ("AAX_CEffectParameters::SetChunk", [&]() -> AAX_Result
    {
        // Setting a parameter asks the host for the change, and a host may wait in that request
        // for another thread's chunk operation: the parameters are set from a copy of the
        // loaded entries, without the lock.
        auto loaded = LoadChunkShared (chunk);

        int32_t count = 0;
        CountParameters (&count);

        for (int32_t index = 0; index < count; ++index)
            if (auto* const parameter = ChunkedParameterAt (mParameterManager, mChunkExclusionSet, index, Missing::Skip))
                AssignFromEntry (loaded, *parameter, ChunkValue (*parameter).kind);

        return AAX_SUCCESS;
    });
}

AAX_Result AAX_CEffectParameters::CompareWithChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual)
{
    if (chunk == nullptr || isEqual == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // The base knows its own chunk only; another chunk is not its to judge.
    if (static_cast<AAX_CTypeID> (chunk->fChunkID) != cControlsChunkID)
    {
        *isEqual = true;
        return AAX_SUCCESS;
    }

    *isEqual = false;

    return AAX::GuardHostCall ("AAX_CEffectParameters::CompareWithChunk", [&]() -> AAX_Result
    {
        // Compared from a copy: a missing parameter is reported to the host, without the lock.
        auto loaded = LoadChunkShared (chunk);

        int32_t count = 0;
        CountParameters (&count);

        for (int32_t index = 0; index < count; ++index)
        {
            const auto* const parameter = ChunkedParameterAt (mParameterManager, mChunkExclusionSet, index, Missing::Report);

            if (parameter != nullptr && ! EntryMatches (loaded, parameter->Identifier(), ChunkValue (*parameter)))
                return AAX_SUCCESS;
        }

        *isEqual = true;
        return AAX_SUCCESS;
    });
}
