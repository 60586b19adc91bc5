// Hands arbitrary bytes to the chunk reader as a whole host record (header and data) of
// exactly that size, then checks what a host relies on: the reader stays within the record,
// the entries it kept are written back into a buffer of exactly ChunkSize() bytes, and read
// again they come back the same. A list with an entry of unknown type is refused instead,
// the buffer left as it was. The same record then goes to an effect's chunk operations, as a
// host restores and compares the 'elck' chunk, with a parameter of every value kind to fill.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <AAX_CChunkDataParser.h>
#include <AAX_Errors.h>

#include "aax/ScriptedEffect.h"

namespace
{
void Require (bool condition)
{
    if (! condition)
        std::abort();
}

bool SameEntries (const std::vector<ChunkDataEntry>& a, const std::vector<ChunkDataEntry>& b)
{
    if (a.size() != b.size())
        return false;

    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].mType != b[i].mType
            || std::strcmp (a[i].mIdentifier.Get(), b[i].mIdentifier.Get()) != 0
            || a[i].mValue.mBits != b[i].mValue.mBits
            || std::strcmp (a[i].mText.Get(), b[i].mText.Get()) != 0)
            return false;

    return true;
}
/** An attached effect with the master bypass and a parameter of every value kind. */
struct EveryKind  : ScriptedEffect::Instance
{
    EveryKind()
    {
        using Kind = ScriptedEffect::Parameter::Kind;

        effect->init = [] (ScriptedEffect::Effect& e)
        {
            e.Add ("vmLevel", Kind::Float, 0.5f);
            e.Add ("MasterBypassID", Kind::Bool);
            e.Add ("vmKey", Kind::Int32);
            e.Add ("vmEnable", Kind::Bool);
            e.Add ("vmTune", Kind::Double);
            e.Add ("vmLabel", Kind::Text);
            return AAX_SUCCESS;
        };

        Require (Attach() == AAX_SUCCESS);
    }
};

/** The record goes to the effect as the host's 'elck' chunk, restored and compared. A host's
    record holds the data its size field declares, so the field is kept within the input.
*/
void ThroughAnEffect (const uint8_t* data, size_t size)
{
    constexpr size_t header = offsetof (ChunkRecord, fData);
    constexpr AAX_CTypeID elck = 0x656C636B;

    if (size < header)
        return;

    static EveryKind instance;
    std::vector<uint8_t> bytes (data, data + size);
    auto* record = reinterpret_cast<ChunkRecord*> (bytes.data());
    int32_t declared = 0;
    std::memcpy (&declared, bytes.data(), sizeof (declared));
    declared = std::min (declared, static_cast<int32_t> (std::min<size_t> (size - header, 0x7fffffff)));
    std::memcpy (bytes.data(), &declared, sizeof (declared));
    record->fChunkID = static_cast<int32_t> (elck);

    Require (instance.effect->SetChunk (elck, record) == AAX_SUCCESS);

    AAX_CBoolean equal = false;
    Require (instance.effect->CompareWithChunk (record, &equal) == AAX_SUCCESS);

    // The float parameter's value stays one the audio path can use.
    Require (std::isfinite (instance.effect->Get ("vmLevel").Value()));

    instance.Calls();
    instance.effect->assigned.clear();
    instance.effect->committed.clear();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // libFuzzer's copy of the input is a heap block of exactly this size: AddressSanitizer
    // reports any read past it.
    ThroughAnEffect (data, size);

    AAX_CChunkDataParser parser;
    const auto loaded = parser.LoadChunk (reinterpret_cast<const ChunkRecord*> (data), size);
    Require (loaded == AAX_SUCCESS || loaded == AAX_ERROR_MALFORMED_CHUNK);

    for (const auto& entry : parser.Entries())
    {
        parser.FindEntryIndex (entry.mIdentifier);
        double number = 0.0;
        int32_t integer = 0;
        AAX_CString text;
        parser.FetchDoubleEntry (entry.mIdentifier.Get(), &number);
        parser.FetchInt32Entry (entry.mIdentifier.Get(), &integer);
        parser.FetchStringEntry (entry.mIdentifier.Get(), &text);
    }

    const auto chunkSize = parser.ChunkSize();
    Require (chunkSize >= 4);

    constexpr unsigned char untouched = 0xAA;
    std::vector<unsigned char> written (AAX_CChunkDataParser::RecordSize (chunkSize), untouched);
    auto* record = reinterpret_cast<ChunkRecord*> (written.data());

    for (const auto& entry : parser.Entries())
    {
        if (entry.mType == ChunkValueType::None)
        {
            Require (parser.GetChunkData (record) == AAX_CChunkDataParser::resultOverflow);

            for (const auto byte : written)
                Require (byte == untouched);

            return 0;
        }
    }

    Require (parser.GetChunkData (record) == AAX_SUCCESS);
    Require (record->fSize == chunkSize);

    AAX_CChunkDataParser reread;
    Require (reread.LoadChunk (record, written.size()) == AAX_SUCCESS);
    Require (SameEntries (parser.Entries(), reread.Entries()));
    return 0;
}
