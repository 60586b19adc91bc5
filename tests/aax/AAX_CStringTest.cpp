/*
 * Tests AAX_CString both as a value and as the AAX_IString interface a host sees. Cases cover null
 * and empty text, assignment through the interface and to itself, and Erase inside and beyond the
 * text. The shared row tables for AppendFixedNumber and ParseDouble run twice: once under the
 * classic locale and once under a global locale with comma decimals, which must give the same
 * results. A final group calls the operations by their position in the virtual table, as a host
 * built with another compiler does.
 */
#include <gtest/gtest.h>

#include <locale>
#include <stdexcept>
#include <string>

#include <AAX_CString.h>

namespace
{
TEST (AAX_CString, ConstructionAndAssignment)
{
    // A null pointer is taken as empty text.
    EXPECT_STREQ (AAX_CString (nullptr).Get(), "");
    EXPECT_EQ (AAX_CString (nullptr).Size(), 0u);

    AAX_CString text;
    text.Set ("abc");
    EXPECT_EQ (text.Size(), 3u);
    EXPECT_STREQ (text.Get(), "abc");

    const AAX_IString& asInterface = text;
    const AAX_CString copied (asInterface);
    EXPECT_STREQ (copied.Get(), "abc");

    AAX_CString assigned ("old text");
    // Casting to the interface selects AAX_IString's assignment operators, both from a C string
    // and from another interface.
    static_cast<AAX_IString&> (assigned) = "xy";
    EXPECT_STREQ (assigned.Get(), "xy");
    static_cast<AAX_IString&> (assigned) = asInterface;
    EXPECT_STREQ (assigned.Get(), "abc");

    EXPECT_TRUE (assigned == "abc");
    EXPECT_TRUE (assigned != "abcd");
    // An empty string compares equal to a null pointer.
    EXPECT_TRUE (AAX_CString() == nullptr);
}

TEST (AAX_CString, SizeLimitIsOneBelowTheLargestUnsigned)
{
    // 4294967294 is 2^32 − 2, one below the largest 32-bit unsigned value.
    EXPECT_EQ (AAX_CString().SizeLimit(), 4294967294u);
}

TEST (AAX_CString, AssigningAStringToItselfLeavesItUnchanged)
{
    AAX_CString text ("1.250");

    const AAX_CString& same = text;
    text = same;
    EXPECT_STREQ (text.Get(), "1.250");

    AAX_IString& asInterface = text;
    asInterface = static_cast<const AAX_IString&> (text);
    EXPECT_STREQ (text.Get(), "1.250");
}

TEST (AAX_CString, EraseRemovesWhatTheContentHolds)
{
    struct Row { const char* text; uint32_t position; uint32_t count; const char* expected; };

    // A count past the end is clipped, so erasing 10 from position 3 of "1.2345" leaves "1.2".
    // Erasing at the position equal to the size, or on empty text, changes nothing.
    const Row rows[] =
    {
        { "1.2345", 3, 10, "1.2" },
        { "1.000",  5, 1,  "1.000" },
        { "1.000",  0, 2,  "000" },
        { "abc",    1, 1,  "ac" },
        { "",       0, 5,  "" },
    };

    for (const auto& row : rows)
    {
        AAX_CString text (row.text);
        text.Erase (row.position, row.count);
        EXPECT_STREQ (text.Get(), row.expected) << row.text << " erase (" << row.position << ", " << row.count << ")";
    }
}

TEST (AAX_CString, EraseBeyondTheEndThrowsAndChangesNothing)
{
    AAX_CString text ("1.000");
    // Position 6 lies past the size of 5: the call throws and the text stays as it was.
    EXPECT_THROW (text.Erase (6, 1), std::out_of_range);
    EXPECT_STREQ (text.Get(), "1.000");
}

struct FixedNumberRow { const char* before; double value; const char* expected; };

// The number is appended after any existing text and rounded to three decimals. For example,
// 0.9996 becomes "1.000" and 12345.6789 becomes "12345.679", while -0.0001 keeps its sign as
// "-0.000".
const FixedNumberRow fixedNumberRows[] =
{
    { "x", 0.0,        "x0.000" },
    { "",  0.0,        "0.000" },
    { "",  0.5,        "0.500" },
    { "",  1.0,        "1.000" },
    { "",  0.9996,     "1.000" },
    { "",  -0.25,      "-0.250" },
    { "",  12345.6789, "12345.679" },
    { "",  1234567.0,  "1234567.000" },
    { "",  -0.0001,    "-0.000" },
    { "",  -0.0,       "-0.000" },
};

void expectFixedNumbers()
{
    for (const auto& row : fixedNumberRows)
    {
        AAX_CString text (row.before);
        text.AppendFixedNumber (row.value);
        EXPECT_STREQ (text.Get(), row.expected) << "value " << row.value;
    }
}

struct ParseRow { const char* text; bool parsed; double value; };

// Leading whitespace and an optional sign are accepted, and reading stops at the first character
// that cannot continue the number, so "7dB" gives 7 and "1,5" gives 1. Empty, blank or non-numeric
// text fails, and so does a number overflowing a double.
const ParseRow parseRows[] =
{
    { "2.5",     true,  2.5 },
    { "7dB",     true,  7.0 },
    { "  -3",    true,  -3.0 },
    { "\t\n4",   true,  4.0 },
    { "+.5",     true,  0.5 },
    { "1e-3",    true,  0.001 },
    { "1,5",     true,  1.0 },
    { "",        false, 0.0 },
    { "   ",     false, 0.0 },
    { "abc",     false, 0.0 },
    { "1e400",   false, 0.0 },
    { "-1e400",  false, 0.0 },
};

void expectParsedNumbers()
{
    for (const auto& row : parseRows)
    {
        // Starting from -99 shows that every failing row writes 0.0 into the output.
        double value = -99.0;
        EXPECT_EQ (AAX_CString (row.text).ParseDouble (&value), row.parsed) << '"' << row.text << '"';
        EXPECT_EQ (value, row.value) << '"' << row.text << '"';
    }
}

TEST (AAX_CString, AppendFixedNumberWritesThreeDecimals)
{
    expectFixedNumbers();
}

TEST (AAX_CString, ParseDoubleReadsTheLeadingNumber)
{
    expectParsedNumbers();

    EXPECT_FALSE (AAX_CString ("1.0").ParseDouble (nullptr));
}

/** A process locale that writes and reads numbers the continental way: a comma as the
    decimal mark and a period between groups of three digits.
*/
class ContinentalLocale  : public ::testing::Test
{
protected:
    // A numpunct facet with a comma for decimals, periods between thousands and groups of three
    // digits.
    struct CommaDecimals  : std::numpunct<char>
    {
        char do_decimal_point() const override   { return ','; }
        char do_thousands_sep() const override   { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    // Installs the facet in the global locale and keeps the one it replaced, which TearDown
    // restores, so other tests run under the previous locale.
    void SetUp() override      { previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimals)); }
    void TearDown() override   { std::locale::global (previous); }

    std::locale previous;
};

TEST_F (ContinentalLocale, NumbersStayInTheClassicFormat)
{
    expectFixedNumbers();
    expectParsedNumbers();
}
} // namespace

//==============================================================================
// A host calls a string's operations by position in its table, as its own compiler lays the
// table out: the destructor's entries first (one on Windows, whose hosts are built with
// Microsoft's compiler; two on the Itanium C++ ABI), then Size, SizeLimit, Get, Set and the
// two assignments.
namespace
{
#if defined (_WIN32)
    constexpr int destructorEntries = 1;
#else
    constexpr int destructorEntries = 2;
#endif

    // Reads the object's first word as its table pointer and calls entry destructorEntries +
    // operation, passing the object first. For example, operation 2 (Get) is entry 3 here off
    // Windows and entry 3 on Windows as well minus one: entry 4 off Windows, entry 3 on Windows.
    template <typename Result, typename... Args>
    Result CallByPosition (void* object, int operation, Args... args)
    {
        using Entry = Result (*) (void*, Args...);
        auto* const table = *static_cast<Entry* const*> (object);
        return table[destructorEntries + operation] (object, args...);
    }
}

TEST (AAX_CString, AHostFindsEveryOperationAtItsPlaceInTheTable)
{
    AAX_CString text ("abc");
    AAX_CString other ("xy");
    // The pointer must address the AAX_IString part, whose table pointer is the one a host reads.
    void* const object = static_cast<AAX_IString*> (&text);

    EXPECT_EQ (CallByPosition<uint32_t> (object, 0), 3u);
    EXPECT_EQ (CallByPosition<uint32_t> (object, 1), 0xFFFFFFFEu);
    EXPECT_STREQ (CallByPosition<const char*> (object, 2), "abc");

    CallByPosition<void> (object, 3, "defg");
    EXPECT_EQ (text.Size(), 4u);

    // Both assignments return the object itself, here seen as a pointer.
    EXPECT_EQ (CallByPosition<void*> (object, 4, "hi"), object);
    EXPECT_STREQ (text.Get(), "hi");

    EXPECT_EQ (CallByPosition<void*> (object, 5, static_cast<AAX_IString*> (&other)), object);
    EXPECT_STREQ (text.Get(), "xy");
}

#if defined (_WIN32)
TEST (AAX_CString, AWindowsHostDeletesAStringThroughItsOneDestructorEntry)
{
    // Microsoft's deleting destructor: flags bit 0 frees the object; it returns the object.
    void* const object = static_cast<AAX_IString*> (new AAX_CString ("abc"));
    using DeletingDestructor = void* (*) (void*, unsigned int);
    auto* const table = *static_cast<DeletingDestructor* const*> (object);

    EXPECT_EQ (table[0] (object, 1u), object);
}
#endif
