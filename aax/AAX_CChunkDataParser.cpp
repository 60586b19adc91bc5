/*
 * Builds and reads a chunk of bytes that starts with a four-byte marker and holds a list of
 * entries. Each entry is a two-character type tag, an identifier, a NUL and padding to four bytes,
 * followed by a big-endian value. The Add methods append entries to mEntries in call order.
 * ChunkSize sums their sizes, and GetChunkData writes them into a record whose fData holds at
 * least that many bytes. LoadChunk clears the list and refills it from a host's record. The Fetch
 * methods look entries up by identifier through FindEntryIndex, whose search resumes after
 * mLastFoundIndex, so reading entries in the order they were written finds each one on the first
 * comparison.
 */
#include "Interfaces/AAX_CChunkDataParser.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "Interfaces/AAX_Assert.h"
#include "Interfaces/AAX_Errors.h"

namespace
{
    // LoadChunk rejects any data that does not begin with these four bytes.
    constexpr unsigned char marker[] = { 1, 1, 1, 1 };
    // The tag is the type letter plus one more character; the identifier follows it directly.
    constexpr size_t tagLength = 2;
    // LoadChunk looks for the name's NUL only within this many bytes from the entry's start, so a
    // tag and identifier longer than 254 characters make the chunk malformed.
    constexpr size_t maxTagAndIdentifier = 255;

    // Every byte of the data can start an entry, and an entry takes some hundred bytes, so that
    // a host's record of megabytes took gigabytes and seconds to read. A chunk the library
    // writes holds a few dozen bytes per parameter: room for many thousands of them.
    constexpr size_t maxDataBytes = 1024 * 1024;

    // Clears the low two bits after adding 3: 9 becomes 12, and 12 stays 12.
    constexpr size_t RoundUpTo4 (size_t n) noexcept     { return (n + 3) & ~static_cast<size_t> (3); }

    /** Bytes of the tag, identifier, terminator and padding. */
    size_t NamePartSize (const ChunkDataEntry& entry) noexcept
    {
        // For identifier "gain": 2 + 4 + 1 = 7, rounded up to 8.
        return RoundUpTo4 (tagLength + entry.mIdentifier.Size() + 1);
    }

    /** Bytes of the value, padding included. A None entry carries no value: the reader reads
        none for it.
    */
    size_t ValuePartSize (const ChunkDataEntry& entry) noexcept
    {
        switch (entry.mType)
        {
            case ChunkValueType::Double:    return 8;
            case ChunkValueType::Float:
            case ChunkValueType::Int32:
            // An Int16 value is written in two bytes but takes four, so the next entry stays
            // four-byte aligned.
            case ChunkValueType::Int16:     return 4;
            // For text "abc": 3 + 1 = 4 bytes, with no padding added.
            case ChunkValueType::Text:      return RoundUpTo4 (entry.mText.Size() + 1);
            case ChunkValueType::None:      break;
        }

        return 0;
    }

    const char* TagOf (ChunkValueType type) noexcept
    {
        switch (type)
        {
            case ChunkValueType::Float:     return "f_";
            case ChunkValueType::Int32:     return "l_";
            case ChunkValueType::Double:    return "d_";
            case ChunkValueType::Int16:     return "s_";
            case ChunkValueType::Text:      return "r_";
            case ChunkValueType::None:      break;
        }

        // A None entry has no tag; GetChunkData refuses such entries before it would write one.
        return nullptr;
    }

    // Writes the most significant byte first: bits 0x0102 with width 2 give bytes 01 02. Bits
    // above width bytes are dropped.
    void WriteBigEndian (unsigned char* out, uint64_t bits, size_t width) noexcept
    {
        for (size_t i = 0; i < width; ++i)
            out[i] = static_cast<unsigned char> (bits >> (8 * (width - 1 - i)));
    }

    // The inverse of WriteBigEndian: bytes 01 02 read with width 2 give 0x0102.
    uint64_t ReadBigEndian (const unsigned char* in, size_t width) noexcept
    {
        uint64_t bits = 0;

        for (size_t i = 0; i < width; ++i)
            bits = (bits << 8) | in[i];

        return bits;
    }

    ChunkDataEntry MakeEntry (ChunkValueType type, const char* identifier)
    {
        // Only the type and identifier are set; each Add method fills in the value for its type.
        ChunkDataEntry entry;
        entry.mType = type;
        entry.mIdentifier = AAX_CString (identifier);
        return entry;
    }
} // namespace

//==============================================================================
void AAX_CChunkDataParser::Clear()
{
    // -1 makes the next search start at index 0, and a version of -1 means none has been read.
    mLastFoundIndex = -1;
    mVersion = -1;
    mEntries.clear();
}

void AAX_CChunkDataParser::AddDoubleEntry (const char* identifier, double value)
{
    auto entry = MakeEntry (ChunkValueType::Double, identifier);
    entry.mValue.mDouble = value;
    // Duplicate identifiers are kept; a lookup returns the next match after the last one it found.
    mEntries.push_back (std::move (entry));
}

void AAX_CChunkDataParser::AddInt32Entry (const char* identifier, int32_t value)
{
    auto entry = MakeEntry (ChunkValueType::Int32, identifier);
    entry.mValue.mInt32 = value;
    mEntries.push_back (std::move (entry));
}

void AAX_CChunkDataParser::AddStringEntry (const char* identifier, AAX_CString text)
{
    auto entry = MakeEntry (ChunkValueType::Text, identifier);
    entry.mText = std::move (text);
    mEntries.push_back (std::move (entry));
}

//==============================================================================
int32_t AAX_CChunkDataParser::ChunkSize() const
{
    // Summed in 64 bits, so many large entries cannot wrap before the range check. One Double
    // entry "gain" gives 4 + 8 + 8 = 20.
    uint64_t total = sizeof (marker);

    for (const auto& entry : mEntries)
        total += NamePartSize (entry) + ValuePartSize (entry);

    // -1 signals a total above the int32 range; GetChunkData turns it into an error.
    return total <= static_cast<uint64_t> (std::numeric_limits<int32_t>::max()) ? static_cast<int32_t> (total) : -1;
}

size_t AAX_CChunkDataParser::RecordSize (int32_t dataSize) noexcept
{
    // The record's header bytes plus the data; a negative size counts as 0. A caller sizes its
    // buffer with RecordSize (ChunkSize()).
    return offsetof (ChunkRecord, fData) + static_cast<size_t> (std::max (dataSize, 0));
}

AAX_Result AAX_CChunkDataParser::GetChunkData (ChunkRecord* record) const
{
    if (record == nullptr)
        return resultOverflow;

    try
    {
        // An entry of unknown type came from a host's chunk with a tag the reader skipped
        // without its value: written back, the entries after it would be read wrongly, so a
        // parser holding one cannot be written and the host's record stays as it was.
        if (std::any_of (mEntries.begin(), mEntries.end(),
                         [] (const ChunkDataEntry& entry) { return entry.mType == ChunkValueType::None; }))
            throw std::invalid_argument ("aborting: chunk holds an entry of unknown type");

        const auto total = ChunkSize();

        if (total < 0)
            throw std::out_of_range ("aborting: chunk data size exceeds the int32 range");

        auto* data = reinterpret_cast<unsigned char*> (record->fData);
        // Zero-filling supplies every padding byte and every NUL terminator, because identifiers
        // and texts are copied without their NUL.
        std::memset (data, 0, static_cast<size_t> (total));
        std::memcpy (data, marker, sizeof (marker));
        size_t pos = sizeof (marker);

        for (const auto& entry : mEntries)
        {
            // Every byte the entry occupies, padding included, must lie within the size the
            // host was told, or a buffer of exactly that size would be overrun.
            if (pos + NamePartSize (entry) + ValuePartSize (entry) > static_cast<size_t> (total))
                throw std::out_of_range ("aborting: chunk data will overflow buffer");

            if (const auto* tag = TagOf (entry.mType))
                std::memcpy (data + pos, tag, tagLength);

            // Only Size() bytes are copied; the terminator comes from the zero fill.
            std::memcpy (data + pos + tagLength, entry.mIdentifier.Get(), entry.mIdentifier.Size());
            pos += NamePartSize (entry);

            auto* value = data + pos;

            switch (entry.mType)
            {
                case ChunkValueType::Double:
                    // The double is written from its raw bit pattern, so the exact value survives
                    // the round trip.
                    WriteBigEndian (value, entry.mValue.mBits, 8);
                    break;

                case ChunkValueType::Int16:
                    // Only the first two of the entry's four value bytes are written; the other
                    // two stay zero.
                    WriteBigEndian (value, static_cast<uint16_t> (entry.mValue.mInt16), 2);
                    break;

                case ChunkValueType::Float:
                {
                    uint32_t bits = 0;
                    // The float's bits are copied out, not converted, so the reader gets the same
                    // bit pattern back.
                    std::memcpy (&bits, &entry.mValue.mFloat, sizeof (bits));
                    WriteBigEndian (value, bits, 4);
                    break;
                }

                case ChunkValueType::Int32:
                    WriteBigEndian (value, static_cast<uint32_t> (entry.mValue.mInt32), 4);
                    break;

                case ChunkValueType::Text:
                    std::memcpy (value, entry.mText.Get(), entry.mText.Size());
                    break;

                case ChunkValueType::None:
                    break;
            }

            pos += ValuePartSize (entry);
        }

        // fSize is set only after every entry has been written.
        record->fSize = total;
        return AAX_SUCCESS;
    }
    catch (const std::exception& e)
    {
        // Each failure is traced and answered with resultOverflow.
        AAX::TraceMessage (AAX::tracePriorityNormal, "AAX_CChunkDataParser::GetChunkData ERROR: %s", e.what());
    }
    catch (...)
    {
    }

    return resultOverflow;
}

//==============================================================================
AAX_Result AAX_CChunkDataParser::LoadChunk (const ChunkRecord* record, size_t recordSize)
{
    // Earlier entries are discarded even if this load fails. Entries read before a malformed one
    // stay in mEntries after the error return.
    Clear();

    // The number of bytes before fData; the chunk data starts there.
    constexpr auto header = offsetof (ChunkRecord, fData);

    if (record == nullptr)
        return AAX_ERROR_MALFORMED_CHUNK;

    // The header is copied out byte by byte: a host's record need not be aligned.
    const auto* bytes = reinterpret_cast<const unsigned char*> (record);
    const auto readHeaderField = [bytes] (size_t offset)
    {
        int32_t value = 0;
        std::memcpy (&value, bytes + offset, sizeof (value));
        return value;
    };

    // The version is read whenever the record reaches that field, even if it is then rejected as
    // too short.
    if (recordSize >= offsetof (ChunkRecord, fVersion) + sizeof (int32_t))
        mVersion = readHeaderField (offsetof (ChunkRecord, fVersion));

    if (recordSize < header)
        return AAX_ERROR_MALFORMED_CHUNK;

    const auto declaredSize = readHeaderField (offsetof (ChunkRecord, fSize));

    if (declaredSize < 0)
        return AAX_ERROR_MALFORMED_CHUNK;

    const auto declared = static_cast<size_t> (declaredSize);
    // Only bytes the record actually holds are parsed. With a declared size of 100 and 60 bytes
    // present, 60 are read and the final check returns an error.
    const auto size = std::min (declared, recordSize - header);
    const auto* data = bytes + header;

    if (size > maxDataBytes)
        return AAX_ERROR_MALFORMED_CHUNK;

    // Data shorter than the marker, or with a different first four bytes, is rejected before any
    // entry is read.
    if (size < sizeof (marker) || std::memcmp (data, marker, sizeof (marker)) != 0)
        return AAX_ERROR_MALFORMED_CHUNK;

    // A text that starts at pos and ends with its NUL before limit: its length, or -1.
    const auto textLength = [data] (size_t pos, size_t limit) -> ptrdiff_t
    {
        const auto* start = reinterpret_cast<const char*> (data + pos);
        // The search stops at limit, so no byte at or past limit is ever read.
        const auto* end = static_cast<const char*> (std::memchr (start, 0, limit - pos));
        return end != nullptr ? end - start : -1;
    };

    // pos stays a multiple of four, and each pass advances it by at least four, so the loop always
    // ends.
    size_t pos = sizeof (marker);

    while (pos < size)
    {
        // The name's NUL must lie within both the data and the name limit.
        const auto nameLength = textLength (pos, std::min (size, pos + maxTagAndIdentifier));

        if (nameLength < 0)
            return AAX_ERROR_MALFORMED_CHUNK;

        const auto* name = reinterpret_cast<const char*> (data + pos);
        // For pos 4 and name "d_gain" (length 6): 4 + 7 = 11, rounded up to 12.
        auto valuePos = RoundUpTo4 (pos + static_cast<size_t> (nameLength) + 1);

        ChunkDataEntry entry;
        // Names of two characters or fewer give an empty identifier. Only the first character of
        // the tag decides the type.
        entry.mIdentifier = AAX_CString (nameLength > 2 ? name + tagLength : "");

        // The value must lie wholly within the data, or the entry is not read at all.
        const auto valueFits = [&] (size_t width) { return valuePos <= size && width <= size - valuePos; };

        // An empty name reads as '\0' and falls to the default case.
        switch (nameLength > 0 ? name[0] : '\0')
        {
            case 'd':
                if (! valueFits (8))
                    return AAX_ERROR_MALFORMED_CHUNK;

                entry.mType = ChunkValueType::Double;
                entry.mValue.mBits = ReadBigEndian (data + valuePos, 8);
                pos = valuePos + 8;
                break;

            case 'f':
            case 'l':
            {
                if (! valueFits (4))
                    return AAX_ERROR_MALFORMED_CHUNK;

                const auto bits = static_cast<uint32_t> (ReadBigEndian (data + valuePos, 4));

                if (name[0] == 'f')
                {
                    entry.mType = ChunkValueType::Float;
                    std::memcpy (&entry.mValue.mFloat, &bits, sizeof (bits));
                }
                else
                {
                    entry.mType = ChunkValueType::Int32;
                    entry.mValue.mInt32 = static_cast<int32_t> (bits);
                }

                pos = valuePos + 4;
                break;
            }

            case 's':
                if (! valueFits (2))
                    return AAX_ERROR_MALFORMED_CHUNK;

                entry.mType = ChunkValueType::Int16;
                entry.mValue.mInt16 = static_cast<int16_t> (ReadBigEndian (data + valuePos, 2));
                // The value takes four bytes, of which only the first two are read.
                pos = valuePos + 4;
                break;

            case 'r':
            {
                // The guard keeps limit - pos from wrapping when the text would start at or past
                // the end.
                const auto length = valuePos < size ? textLength (valuePos, size) : -1;

                if (length < 0)
                    return AAX_ERROR_MALFORMED_CHUNK;

                entry.mType = ChunkValueType::Text;
                entry.mText = AAX_CString (reinterpret_cast<const char*> (data + valuePos));
                // Skips the text, its NUL and its padding: a 3-character text at 12 ends the entry
                // at 16.
                pos = RoundUpTo4 (valuePos + static_cast<size_t> (length) + 1);
                break;
            }

            default:
                // With an unknown tag no value bytes are consumed, and the entry keeps its default
                // type. The next entry is read from valuePos.
                pos = valuePos;
                break;
        }

        mEntries.push_back (std::move (entry));
    }

    // Success only if every declared byte was present; entries already read are kept either way.
    return declared <= size ? AAX_SUCCESS : AAX_ERROR_MALFORMED_CHUNK;
}

//==============================================================================
int32_t AAX_CChunkDataParser::FindEntryIndex (const AAX_CString& identifier)
{
    const auto count = static_cast<int32_t> (mEntries.size());
    auto last = mLastFoundIndex;

    // A stale index at or past the last entry, for example after fewer entries were loaded,
    // restarts the search at 0. With no entries the search finds nothing.
    if (last >= count - 1)
        last = mLastFoundIndex = -1;
    else if (last < -1)
        return -1;

    // The comparison is exact and case-sensitive.
    const auto matches = [&] (int32_t index)
    {
        return std::strcmp (mEntries[static_cast<size_t> (index)].mIdentifier.Get(), identifier.Get()) == 0;
    };

    // Searches from just after the last hit to the end, then wraps around from 0. With entries a,
    // b, c and the last hit at 0, a search for "a" tries 1 and 2, then 0.
    for (auto index = last + 1; index < count; ++index)
        if (matches (index))
            return mLastFoundIndex = index;

    for (auto index = 0; index <= last; ++index)
        if (matches (index))
            return mLastFoundIndex = index;

    return -1;
}

const ChunkDataEntry* AAX_CChunkDataParser::FindEntry (const char* identifier, ChunkValueType type)
{
    const auto index = FindEntryIndex (AAX_CString (identifier));

    // A match of the wrong type yields null, but mLastFoundIndex has already moved to it.
    if (index < 0 || mEntries[static_cast<size_t> (index)].mType != type)
        return nullptr;

    return &mEntries[static_cast<size_t> (index)];
}

bool AAX_CChunkDataParser::FetchDoubleEntry (const char* identifier, double* value)
{
    const auto* entry = FindEntry (identifier, ChunkValueType::Double);

    if (entry == nullptr || value == nullptr)
        return false;

    *value = entry->mValue.mDouble;
    // The output is written only when an entry of the right type exists.
    return true;
}

bool AAX_CChunkDataParser::FetchInt32Entry (const char* identifier, int32_t* value)
{
    const auto* entry = FindEntry (identifier, ChunkValueType::Int32);

    if (entry == nullptr || value == nullptr)
        return false;

    *value = entry->mValue.mInt32;
    return true;
}

bool AAX_CChunkDataParser::FetchStringEntry (const char* identifier, AAX_IString* text)
{
    const auto* entry = FindEntry (identifier, ChunkValueType::Text);

    if (entry == nullptr || text == nullptr)
        return false;

    // The caller's string may be any string: only its text-setting entry is called.
    text->Set (entry->mText.Get());
    return true;
}
