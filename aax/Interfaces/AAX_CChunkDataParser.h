#pragma once

#include <vector>

#include "AAX.h"
#include "AAX_CString.h"

// X11's headers define None as a macro; the module includes them before this header on Linux.
#pragma push_macro ("None")
#undef None

/** Type of one entry of an 'elck' chunk, chosen on reading by the first character of the
    entry's tag ("f_", "l_", "d_", "s_", "r_"); None for any other tag.
*/
enum class ChunkValueType : int32_t
{
    None   = 0,
    Float  = 1,
    Int32  = 2,
    Double = 3,
    Int16  = 4,
    Text   = 5
};

/** One name/value pair of an 'elck' chunk. */
struct ChunkDataEntry
{
    /** The numeric value: a double, or an int32, float or int16 in its low-order bytes. */
    union Value
    {
        uint64_t mBits;
        double mDouble;
        int32_t mInt32;
        float mFloat;
        int16_t mInt16;
    };

    ChunkValueType mType = ChunkValueType::None;
    AAX_CString mIdentifier;
    Value mValue { 0 };         ///< 0 for Text entries
    AAX_CString mText;          ///< the value of a Text entry; empty otherwise
};

/** Builds and reads the data area of an 'elck' chunk: a typed name/value list.

    The data area starts with the marker 01 01 01 01; each entry begins at a multiple of 4 from
    the data start with its tag and identifier (NUL-terminated, zero-padded to a multiple of 4),
    then its value, most significant byte first whatever the machine's byte order: 4 bytes for
    Float and Int32, 8 for Double, an int16 and 2 zero bytes for Int16, and for Text the text,
    its NUL and zero padding. The record's header fields are native integers.

    A plain value with no lock; the effect that owns one serialises its chunk operations.
*/
class AAX_CChunkDataParser
{
public:
    AAX_CChunkDataParser() = default;
    virtual ~AAX_CChunkDataParser() = default;

    AAX_CChunkDataParser (const AAX_CChunkDataParser&) = default;
    AAX_CChunkDataParser& operator= (const AAX_CChunkDataParser&) = default;

    //==============================================================================
    /** No entries, no last hit, version -1. */
    void Clear();

    /** Append an entry; a null identifier is taken as the empty text. */
    void AddDoubleEntry (const char* identifier, double value);
    void AddInt32Entry (const char* identifier, int32_t value);
    void AddStringEntry (const char* identifier, AAX_CString text);

    //==============================================================================
    /** The number of data bytes GetChunkData writes for the current entries, marker included;
        -1 when that exceeds the int32 range.
    */
    [[nodiscard]] int32_t ChunkSize() const;

    /** Writes ChunkSize() bytes into the record's data area (which must hold that many) and
        then the record's size field. Returns 0, or -333 after tracing the reason when the
        entries do not fit the computed size (the size field is then left alone).
    */
    AAX_Result GetChunkData (ChunkRecord* record) const;

    /** The number of bytes of a record that holds dataSize data bytes. */
    [[nodiscard]] static size_t RecordSize (int32_t dataSize) noexcept;

    /** A record size for LoadChunk that vouches for no more than the record's own size field. */
    static constexpr size_t unknownRecordSize = static_cast<size_t> (-1);

    /** Replaces the entries with those stored in the record and copies its version.

        Nothing outside the record is read: reading stops at the record's size field or at
        recordSize bytes from the record's start (header included), whichever comes first, and
        at the first entry whose tag, identifier, value or text is cut off there. The entries
        read before that point are kept. Data of more than 1 MiB is not read at all. Returns 0
        when the whole data area was read, and AAX_ERROR_MALFORMED_CHUNK when the record is null,
        too short for its header, holds more than 1 MiB of data, lacks the marker, or was cut
        off (its size larger than recordSize, a text without terminator, a value past the end).
    */
    AAX_Result LoadChunk (const ChunkRecord* record, size_t recordSize = unknownRecordSize);

    //==============================================================================
    /** Index of the entry with the identifier, or -1. The search starts after the previous hit
        and wraps around, so lookups made in entry order compare one entry each.
    */
    int32_t FindEntryIndex (const AAX_CString& identifier);

    /** True with the value when an entry of the identifier (null = empty text) exists and is of
        the fetched type; false otherwise, the value untouched.
    */
    bool FetchDoubleEntry (const char* identifier, double* value);
    bool FetchInt32Entry (const char* identifier, int32_t* value);
    bool FetchStringEntry (const char* identifier, AAX_IString* text);

    //==============================================================================
    [[nodiscard]] int32_t GetChunkVersion() const noexcept                        { return mVersion; }
    [[nodiscard]] int32_t LastFoundIndex() const noexcept                        { return mLastFoundIndex; }
    [[nodiscard]] const std::vector<ChunkDataEntry>& Entries() const noexcept    { return mEntries; }

    /** The status GetChunkData returns when the entries overflow the computed size. */
    static constexpr AAX_Result resultOverflow = -333;

private:
    const ChunkDataEntry* FindEntry (const char* identifier, ChunkValueType type);

    int32_t mLastFoundIndex = -1;
    int32_t mVersion = -1;
    std::vector<ChunkDataEntry> mEntries;
};

#pragma pop_macro ("None")
