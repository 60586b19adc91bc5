#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>

/** A 16-byte interface, class or feature identifier in the standard GUID layout: a 32-bit,
    two 16-bit fields and eight bytes, the integers in the machine's (little-endian) order.
    Identifiers are compared byte for byte.
*/
struct AAX_GUID
{
    uint32_t mData1;
    uint16_t mData2;
    uint16_t mData3;
    uint8_t mData4[8];
};

static_assert (sizeof (AAX_GUID) == 16, "identifiers cross the host boundary as 16 bytes");

inline bool operator== (const AAX_GUID& a, const AAX_GUID& b) noexcept
{
    return std::memcmp (&a, &b, sizeof (AAX_GUID)) == 0;
}

inline bool operator!= (const AAX_GUID& a, const AAX_GUID& b) noexcept
{
    return ! (a == b);
}

namespace AAX
{
namespace Detail
{
    constexpr uint32_t hexDigit (char c)
    {
        return (c >= '0' && c <= '9') ? static_cast<uint32_t> (c - '0')
             : (c >= 'A' && c <= 'F') ? static_cast<uint32_t> (c - 'A' + 10)
             : (c >= 'a' && c <= 'f') ? static_cast<uint32_t> (c - 'a' + 10)
             : throw std::invalid_argument ("not a hexadecimal digit");
    }

    constexpr uint32_t hexField (const char* text, int start, int count)
    {
        uint32_t value = 0;

        for (int i = start; i < start + count; ++i)
            value = (value << 4) | hexDigit (text[i]);

        return value;
    }
} // namespace Detail

/** Builds an identifier from its registry form "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"
    (without braces). Used in constant expressions, a malformed text fails to compile.
*/
constexpr AAX_GUID GuidFromText (const char (&text)[37])
{
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        throw std::invalid_argument ("not a GUID");

    AAX_GUID guid {};
    guid.mData1 = Detail::hexField (text, 0, 8);
    guid.mData2 = static_cast<uint16_t> (Detail::hexField (text, 9, 4));
    guid.mData3 = static_cast<uint16_t> (Detail::hexField (text, 14, 4));

    constexpr int byteOffsets[8] = { 19, 21, 24, 26, 28, 30, 32, 34 };

    for (int i = 0; i < 8; ++i)
        guid.mData4[i] = static_cast<uint8_t> (Detail::hexField (text, byteOffsets[i], 2));

    return guid;
}
} // namespace AAX
