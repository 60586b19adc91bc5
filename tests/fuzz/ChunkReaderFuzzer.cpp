// Hands arbitrary bytes to the chunk reader as a whole host record (header and data) of
// exactly that size, then checks what a host relies on: the reader stays within the record,
// the entries it kept are written back into a buffer of exactly ChunkSize() bytes, and read
// again they come back the same. A list with an entry of unknown type is refused instead,
// the buffer left as it was.

#include <cstdlib>
#include <cstring>
#include <vector>

#include <AAX_CChunkDataParser.h>
#include <AAX_Errors.h>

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // libFuzzer's copy of the input is a heap block of exactly this size: AddressSanitizer
    // reports any read past it.
    AAX_CChunkDataParser parser;
    const auto loaded = parser.LoadChunk (reinterpret_cast<const ChunkRecord*> (data), size);
    Require (loaded == AAX_SUCCESS || loaded == AAX_ERROR_MALFORMED_CHUNK);

    for (const auto& entry : parser.Entries())
    {
        parser.FindEntryIndex (entry.mIdentifier);
        double number = 0.0;
        parser.FetchDoubleEntry (entry.mIdentifier.Get(), &number);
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
