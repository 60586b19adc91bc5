#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include <AAX_UIDs.h>

namespace
{
std::array<uint8_t, 16> bytesOf (const AAX_GUID& guid)
{
    std::array<uint8_t, 16> bytes {};
    std::memcpy (bytes.data(), &guid, bytes.size());
    return bytes;
}

TEST (AAX_GUID, TextBecomesTheStandardLittleEndianLayout)
{
    // Hand-worked: the first three fields little-endian, the last eight bytes as written.
    const std::array<uint8_t, 16> factory { 0x96, 0x6A, 0x2B, 0x38, 0xD0, 0x7F, 0xD6, 0x11,
                                            0xBC, 0xFE, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24 };
    EXPECT_EQ (bytesOf (AAXIID_HostObjectFactory), factory);

    const std::array<uint8_t, 16> unknown { 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46 };
    EXPECT_EQ (bytesOf (IID_IACFUnknown), unknown);

    EXPECT_EQ (bytesOf (AAX::GuidFromText ("9d5e3e3d-52dc-5efb-2018-de1de2e63f4e")), bytesOf (AAXIID_Controller));
}

TEST (AAX_GUID, ComparisonIsByteForByte)
{
    constexpr auto first = AAX::GuidFromText ("00000000-0000-0000-0000-000000000001");
    constexpr auto last = AAX::GuidFromText ("00000000-0000-0000-0000-000000000002");

    EXPECT_EQ (first, AAX::GuidFromText ("00000000-0000-0000-0000-000000000001"));
    EXPECT_NE (first, last);

    // Identifiers that differ in a single byte of the fixed eight are different interfaces.
    EXPECT_NE (AAXIID_HostServices, AAXIID_Collection);
    EXPECT_NE (AAXIID_EffectParameters, AAXIID_EffectGUI);
}
} // namespace
