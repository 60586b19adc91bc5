#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <AAX_CChunkDataParser.h>
#include <AAX_Errors.h>

#include "HostString.h"
#include "support/GuardedBuffer.h"

namespace
{
using Bytes = std::vector<unsigned char>;

constexpr size_t headerSize = 56;

Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

Bytes Text (const std::string& text)   { return Bytes (text.begin(), text.end()); }

const Bytes marker { 1, 1, 1, 1 };

/** A whole record: the header (size, version, the host's fields, id, name) and the data. */
Bytes Record (const Bytes& data, int32_t declaredSize, int32_t version = 7)
{
    Bytes record (headerSize, 0);
    std::memcpy (record.data(), &declaredSize, 4);
    std::memcpy (record.data() + 4, &version, 4);
    return record + data;
}

Bytes Record (const Bytes& data)   { return Record (data, static_cast<int32_t> (data.size())); }

/** Writes the parser into a record of exactly the size it reports, right before a guard page. */
Bytes Written (const AAX_CChunkDataParser& parser)
{
    const auto size = parser.ChunkSize();
    GuardedBuffer buffer (AAX_CChunkDataParser::RecordSize (size));
    std::memset (buffer.data, 0xAA, buffer.size);

    EXPECT_EQ (parser.GetChunkData (buffer.As<ChunkRecord>()), AAX_SUCCESS);
    EXPECT_EQ (buffer.As<ChunkRecord>()->fSize, size);
    return Bytes (buffer.data + headerSize, buffer.data + buffer.size);
}

/** Loads a record that ends right before a guard page, telling the parser its real size. */
AAX_Result Load (AAX_CChunkDataParser& parser, const Bytes& record)
{
    GuardedBuffer buffer (record.data(), record.size());
    return parser.LoadChunk (buffer.As<ChunkRecord>(), buffer.size);
}

// One entry of each kind the reader knows, as stored: the worked example's double, a float,
// an int32, an int16 of -2, a text and an entry with a tag the reader does not know.
const Bytes doubleEntry = Text ("d_Gain") + Bytes { 0, 0, 0x3F, 0xE8, 0, 0, 0, 0, 0, 0 };
const Bytes floatEntry = Text ("f_Gain") + Bytes { 0, 0, 0x3F, 0x40, 0, 0 };
const Bytes int32Entry = Text ("l_Mode") + Bytes { 0, 0, 0xFF, 0xFF, 0xFF, 0xFE };
const Bytes int16Entry = Text ("s_Q") + Bytes { 0, 0xFF, 0xFE, 0, 0 };
const Bytes textEntry = Text ("r_Name") + Bytes { 0, 0 } + Text ("abcd") + Bytes { 0, 0, 0, 0 };
const Bytes unknownEntry = Text ("x_Odd") + Bytes { 0, 0, 0 };

const Bytes everyKind = marker + doubleEntry + floatEntry + int32Entry + int16Entry + textEntry;

//==============================================================================
TEST (AAX_CChunkDataParser, AnEmptyParserWritesOnlyTheMarker)
{
    AAX_CChunkDataParser parser;
    EXPECT_EQ (parser.ChunkSize(), 4);
    EXPECT_EQ (Written (parser), marker);
}

TEST (AAX_CChunkDataParser, TagIdentifierAndTerminatorArePaddedToAMultipleOfFour)
{
    struct Row { const char* identifier; int32_t namePart; };
    const Row rows[] = { { "", 4 }, { "G", 4 }, { "Ga", 8 }, { "Gai", 8 }, { "Gain", 8 }, { "Gain2", 8 }, { "Gain23", 12 } };

    for (const auto& row : rows)
    {
        AAX_CChunkDataParser parser;
        parser.AddInt32Entry (row.identifier, 1);
        EXPECT_EQ (parser.ChunkSize(), 4 + row.namePart + 4) << row.identifier;
        EXPECT_EQ (Written (parser).size(), static_cast<size_t> (4 + row.namePart + 4)) << row.identifier;
    }
}

TEST (AAX_CChunkDataParser, EachValueIsWrittenMostSignificantByteFirst)
{
    AAX_CChunkDataParser parser;
    parser.AddDoubleEntry ("Gain", 0.75);
    parser.AddInt32Entry ("Mode", -2);
    parser.AddStringEntry ("T3", "abc");
    parser.AddStringEntry ("T4", "abcd");

    const auto expected = marker
                        + doubleEntry
                        + int32Entry
                        + Text ("r_T3") + Bytes { 0, 0, 0, 0 } + Text ("abc") + Bytes { 0 }
                        + Text ("r_T4") + Bytes { 0, 0, 0, 0 } + Text ("abcd") + Bytes { 0, 0, 0, 0 };
    EXPECT_EQ (Written (parser), expected);
}

TEST (AAX_CChunkDataParser, EveryKindOfEntryIsReadAndWrittenBackByteForByte)
{
    AAX_CChunkDataParser parser;
    ASSERT_EQ (Load (parser, Record (everyKind)), AAX_SUCCESS);

    const auto& entries = parser.Entries();
    ASSERT_EQ (entries.size(), 5u);
    EXPECT_EQ (entries[0].mType, ChunkValueType::Double);
    EXPECT_EQ (entries[0].mValue.mDouble, 0.75);
    EXPECT_EQ (entries[1].mType, ChunkValueType::Float);
    EXPECT_EQ (entries[1].mValue.mFloat, 0.75f);
    EXPECT_EQ (entries[2].mType, ChunkValueType::Int32);
    EXPECT_EQ (entries[2].mValue.mInt32, -2);
    EXPECT_EQ (entries[3].mType, ChunkValueType::Int16);
    EXPECT_EQ (entries[3].mValue.mInt16, -2);
    EXPECT_EQ (entries[4].mType, ChunkValueType::Text);
    EXPECT_TRUE (entries[4].mText == "abcd");
    EXPECT_TRUE (entries[4].mIdentifier == "Name");
    EXPECT_EQ (parser.GetChunkVersion(), 7);

    EXPECT_EQ (parser.ChunkSize(), static_cast<int32_t> (everyKind.size()));
    EXPECT_EQ (Written (parser), everyKind);
}

TEST (AAX_CChunkDataParser, EntriesMadeByTheAddersComeBackUnchanged)
{
    AAX_CChunkDataParser written;
    written.AddDoubleEntry ("Cutoff", -1.0e-300);
    written.AddInt32Entry ("Steps", 2147483647);
    written.AddStringEntry ("Label", "");
    written.AddStringEntry ("", "a longer text of some length");

    AAX_CChunkDataParser read;
    ASSERT_EQ (Load (read, Record (Written (written))), AAX_SUCCESS);

    ASSERT_EQ (read.Entries().size(), 4u);
    double cutoff = 0.0;
    int32_t steps = 0;
    AAX_CString label ("old");
    HostString unnamed ("old");
    EXPECT_TRUE (read.FetchDoubleEntry ("Cutoff", &cutoff));
    EXPECT_EQ (cutoff, -1.0e-300);
    EXPECT_TRUE (read.FetchInt32Entry ("Steps", &steps));
    EXPECT_EQ (steps, 2147483647);
    EXPECT_TRUE (read.FetchStringEntry ("Label", &label));
    EXPECT_TRUE (label == "");
    EXPECT_TRUE (read.FetchStringEntry (nullptr, &unnamed));
    EXPECT_EQ (unnamed.text, "a longer text of some length");
}

// An entry of unknown type has no value on reading. Written back without one, the entry after
// it would be read as a value of no known kind and lost: the write is refused instead, and
// the host's record, sized as ChunkSize says, stays as it was.
TEST (AAX_CChunkDataParser, AParserHoldingAnEntryOfUnknownTypeCannotBeWritten)
{
    const struct { const char* name; Bytes data; } rows[] {
        { "unknown entry last",  marker + int32Entry + unknownEntry },
        { "unknown entry first", marker + unknownEntry + doubleEntry },
        { "unknown entry alone", marker + unknownEntry }
    };

    for (const auto& row : rows)
    {
        AAX_CChunkDataParser parser;
        ASSERT_EQ (Load (parser, Record (row.data)), AAX_SUCCESS) << row.name;
        ASSERT_TRUE (std::any_of (parser.Entries().begin(), parser.Entries().end(),
                                  [] (const ChunkDataEntry& e) { return e.mType == ChunkValueType::None && e.mIdentifier == "Odd"; }))
            << row.name;

        GuardedBuffer buffer (AAX_CChunkDataParser::RecordSize (parser.ChunkSize()));
        std::memset (buffer.data, 0xAA, buffer.size);

        EXPECT_EQ (parser.GetChunkData (buffer.As<ChunkRecord>()), AAX_CChunkDataParser::resultOverflow) << row.name;
        EXPECT_TRUE (std::all_of (buffer.data, buffer.data + buffer.size, [] (unsigned char b) { return b == 0xAA; }))
            << row.name;
    }
}

TEST (AAX_CChunkDataParser, OnlyTheFirstCharacterOfATagChoosesTheType)
{
    AAX_CChunkDataParser parser;
    ASSERT_EQ (Load (parser, Record (marker + Text ("dxGain") + Bytes { 0, 0, 0x3F, 0xE8, 0, 0, 0, 0, 0, 0 })), AAX_SUCCESS);

    double value = 0.0;
    EXPECT_TRUE (parser.FetchDoubleEntry ("Gain", &value));
    EXPECT_EQ (value, 0.75);
}

TEST (AAX_CChunkDataParser, AFloatEntryIsNotADoubleNorAnInt16AnInt32)
{
    AAX_CChunkDataParser parser;
    ASSERT_EQ (Load (parser, Record (marker + floatEntry + int16Entry)), AAX_SUCCESS);

    double value = 123.0;
    int32_t integer = 123;
    EXPECT_FALSE (parser.FetchDoubleEntry ("Gain", &value));
    EXPECT_FALSE (parser.FetchInt32Entry ("Q", &integer));
    EXPECT_EQ (value, 123.0);
    EXPECT_EQ (integer, 123);
}

TEST (AAX_CChunkDataParser, FindEntryIndexResumesAfterTheLastHitAndWraps)
{
    AAX_CChunkDataParser parser;

    for (const auto* identifier : { "a", "b", "c", "b" })
        parser.AddInt32Entry (identifier, 0);

    struct Step { const char* identifier; int32_t index; int32_t lastFound; };
    const Step steps[] = {
        { "b", 1, 1 },   // from the start
        { "b", 3, 3 },   // resumes after the hit
        { "a", 0, 0 },   // after a hit on the last entry the search starts again at the first
        { "zz", -1, 0 }, // a miss keeps the last hit
        { "a", 0, 0 },   // the hit itself is looked at last
        { "c", 2, 2 },
        { "b", 3, 3 },
        { "zz", -1, -1 } // a miss after a hit on the last entry forgets it
    };

    for (const auto& step : steps)
    {
        EXPECT_EQ (parser.FindEntryIndex (step.identifier), step.index) << step.identifier;
        EXPECT_EQ (parser.LastFoundIndex(), step.lastFound) << step.identifier;
    }
}

TEST (AAX_CChunkDataParser, ARecordWithoutEntriesStillGivesItsVersion)
{
    struct Row { const char* name; Bytes data; AAX_Result result; };
    const Row rows[] = {
        { "marker only", marker, AAX_SUCCESS },
        { "no data", {}, AAX_ERROR_MALFORMED_CHUNK },
        { "wrong marker", Bytes { 1, 1, 1, 2 } + int32Entry, AAX_ERROR_MALFORMED_CHUNK },
        { "short marker", Bytes { 1, 1, 1 }, AAX_ERROR_MALFORMED_CHUNK },
    };

    for (const auto& row : rows)
    {
        AAX_CChunkDataParser parser;
        parser.AddInt32Entry ("stale", 1);

        EXPECT_EQ (Load (parser, Record (row.data, static_cast<int32_t> (row.data.size()), 42)), row.result) << row.name;
        EXPECT_TRUE (parser.Entries().empty()) << row.name;
        EXPECT_EQ (parser.GetChunkVersion(), 42) << row.name;
    }
}

//==============================================================================
// Damaged records. Every record ends right before a guard page, so a read past the data the
// parser was given stops the test; the entries read before the damage are kept.

TEST (AAX_CChunkDataParser, ARecordCutAtAnyByteKeepsTheWholeEntriesBeforeTheCut)
{
    // Cuts that leave nothing unread: after an entry, or within the zero padding that follows
    // the int16 (value at 48, 49) and the text (terminator at 64).
    const std::vector<size_t> cleanCuts { 4, 20, 32, 44, 50, 51, 52, 65, 66, 67 };

    AAX_CChunkDataParser complete;
    ASSERT_EQ (Load (complete, Record (everyKind)), AAX_SUCCESS);

    for (size_t cut = 0; cut < everyKind.size(); ++cut)
    {
        const Bytes data (everyKind.begin(), everyKind.begin() + static_cast<ptrdiff_t> (cut));
        const auto clean = std::find (cleanCuts.begin(), cleanCuts.end(), cut) != cleanCuts.end();

        // The size field says where the data ends ...
        AAX_CChunkDataParser declared;
        EXPECT_EQ (Load (declared, Record (data)), clean ? AAX_SUCCESS : AAX_ERROR_MALFORMED_CHUNK) << "cut at " << cut;

        // ... or claims the whole data while the record ends early.
        AAX_CChunkDataParser overclaimed;
        EXPECT_EQ (Load (overclaimed, Record (data, static_cast<int32_t> (everyKind.size()))), AAX_ERROR_MALFORMED_CHUNK) << "cut at " << cut;

        for (const auto* parser : { &declared, &overclaimed })
        {
            const auto& entries = parser->Entries();
            ASSERT_LE (entries.size(), complete.Entries().size()) << "cut at " << cut;

            for (size_t i = 0; i < entries.size(); ++i)
            {
                EXPECT_EQ (entries[i].mType, complete.Entries()[i].mType) << "cut at " << cut;
                EXPECT_EQ (entries[i].mValue.mBits, complete.Entries()[i].mValue.mBits) << "cut at " << cut;
                EXPECT_STREQ (entries[i].mText.Get(), complete.Entries()[i].mText.Get()) << "cut at " << cut;
            }
        }
    }
}

TEST (AAX_CChunkDataParser, ARecordCutWithinItsHeaderGivesNoEntries)
{
    const auto full = Record (everyKind);

    for (size_t cut : { size_t { 0 }, size_t { 7 }, size_t { 8 }, headerSize - 1 })
    {
        AAX_CChunkDataParser parser;
        GuardedBuffer buffer (full.data(), cut);

        EXPECT_EQ (parser.LoadChunk (buffer.As<ChunkRecord>(), cut), AAX_ERROR_MALFORMED_CHUNK) << "cut at " << cut;
        EXPECT_TRUE (parser.Entries().empty()) << "cut at " << cut;
        EXPECT_EQ (parser.GetChunkVersion(), cut >= 8 ? 7 : -1) << "cut at " << cut;
    }
}

TEST (AAX_CChunkDataParser, DamagedRecordsAreReadNoFurtherThanTheirData)
{
    const Bytes longName = Bytes { 'l', '_' } + Bytes (300, 'n');

    constexpr auto ownSize = std::numeric_limits<int32_t>::min();

    struct Row { const char* name; Bytes data; int32_t declaredSize; size_t entries; };
    const Row rows[] = {
        { "size larger than the record", marker + int32Entry, 1 << 30, 1 },
        { "largest size", marker + int32Entry, 2147483647, 1 },
        { "negative size", marker + int32Entry, -4, 0 },
        { "tag without terminator", marker + int32Entry + Text ("l_Gain"), ownSize, 1 },
        { "identifier without terminator within 255 bytes", marker + int32Entry + longName + Bytes { 0, 0, 0, 0, 0, 0, 0 }, ownSize, 1 },
        { "double running past the data", marker + int32Entry + Text ("d_Gain") + Bytes { 0, 0, 1, 2, 3, 4 }, ownSize, 1 },
        { "float running past the data", marker + Text ("f_Gain") + Bytes { 0, 0, 1, 2, 3 }, ownSize, 0 },
        { "int16 running past the data", marker + Text ("s_Q") + Bytes { 0, 1 }, ownSize, 0 },
        { "value missing", marker + int32Entry + Text ("l_Gain") + Bytes { 0, 0 }, ownSize, 1 },
        { "text without terminator", marker + int32Entry + Text ("r_Name") + Bytes { 0, 0 } + Text ("abcdefg"), ownSize, 1 },
        { "text missing", marker + Text ("r_Name") + Bytes { 0, 0 }, ownSize, 0 },
    };

    for (const auto& row : rows)
    {
        const auto size = row.declaredSize == ownSize ? static_cast<int32_t> (row.data.size()) : row.declaredSize;
        AAX_CChunkDataParser parser;

        EXPECT_EQ (Load (parser, Record (row.data, size)), AAX_ERROR_MALFORMED_CHUNK) << row.name;
        EXPECT_EQ (parser.Entries().size(), row.entries) << row.name;
    }
}

// A host's record of megabytes held it for seconds and took fifty times its size in entries
// (each byte of it can start one). The library's own chunks hold an entry per parameter, a few
// dozen bytes each: data of more than 1 MiB is refused unread.
TEST (AAX_CChunkDataParser, DataOfMoreThanOneMebibyteIsRefusedUnread)
{
    constexpr size_t limit = 1024 * 1024;

    // An int32 entry, then a text entry whose text fills the data up to the given size.
    const auto dataOfSize = [] (size_t size)
    {
        const auto head = marker + int32Entry + Text ("r_Pad") + Bytes { 0, 0, 0 };
        return head + Bytes (size - head.size() - 1, 'x') + Bytes { 0 };
    };

    const struct { const char* name; size_t size; AAX_Result result; size_t entries; } rows[] = {
        { "data of exactly 1 MiB", limit, AAX_SUCCESS, 2 },
        { "one byte more", limit + 1, AAX_ERROR_MALFORMED_CHUNK, 0 },
    };

    for (const auto& row : rows)
    {
        AAX_CChunkDataParser parser;
        EXPECT_EQ (Load (parser, Record (dataOfSize (row.size))), row.result) << row.name;
        EXPECT_EQ (parser.Entries().size(), row.entries) << row.name;
        EXPECT_EQ (parser.GetChunkVersion(), 7) << row.name;
    }
}

TEST (AAX_CChunkDataParser, WritingIntoNoRecordFails)
{
    AAX_CChunkDataParser parser;
    EXPECT_EQ (parser.GetChunkData (nullptr), AAX_CChunkDataParser::resultOverflow);
    EXPECT_EQ (parser.LoadChunk (nullptr), AAX_ERROR_MALFORMED_CHUNK);
}
} // namespace
