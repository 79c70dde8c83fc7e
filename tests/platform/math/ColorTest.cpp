/*
 * Covers conversion of colours between HTML text, floats and packed 32-bit values, plus blending
 * and comparison. Parsed text becomes channels from 0 to 1, and packing turns those back into
 * bytes, so one test runs the whole path from text to packed value.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "platform/math/Color.h"

namespace hitch::platform {
namespace {

TEST(ColorTest, TryParseHtml) {
    Color c;
    ASSERT_TRUE(Color::TryParseHtml("#FF8000", c));
    // Hex 80 is 128, so the green channel is 128 / 255, slightly above one half.
    EXPECT_EQ(c, Color(1, 128 / 255.0f, 0, 1));
    ASSERT_TRUE(Color::TryParseHtml("#ff800040", c));
    EXPECT_EQ(c, Color(1, 128 / 255.0f, 0, 64 / 255.0f));

    const Color before(0.1f, 0.2f, 0.3f, 0.4f);
    // Only a hash followed by exactly six or eight hex digits may pass; five, seven and ten
    // digits, a missing hash and a trailing space are all refused.
    for (const char* bad : {"FF8000", "#FF800", "#FF80000", "#GG0000", "#FF8000 ", "", "#", "#FF8000FF00"}) {
        c = before;
        EXPECT_FALSE(Color::TryParseHtml(bad, c)) << bad;
        EXPECT_EQ(c, before) << "left untouched on " << bad;
    }
    EXPECT_FALSE(Color::TryParseHtml(nullptr, c));
}

TEST(ColorTest, ToRgba8PacksRedInTheLowestByte) {
    uint32_t packed = Color(1, 0.5f, 0, 0.2f).ToRGBA8();
    // Green is 0.5 * 255 = 127.5, which rounds up to 0x80, and alpha is 0.2 * 255 = 51, or 0x33.
    EXPECT_EQ(packed, 0x3300'80FFu);
    uint8_t bytes[4];
    std::memcpy(bytes, &packed, 4);
    // The integer value is the same on every platform, but its byte order in memory is not, so the
    // byte checks apply to little-endian targets only.
    if constexpr (std::endian::native == std::endian::little) {
        EXPECT_EQ(bytes[0], 255);
        EXPECT_EQ(bytes[1], 128);
        EXPECT_EQ(bytes[2], 0);
        EXPECT_EQ(bytes[3], 51);
    }
    EXPECT_EQ(Color(2, -1, NAN, 1).ToRGBA8(), 0xFF00'00FFu);  // out of range clamps
    Color parsed;
    ASSERT_TRUE(Color::TryParseHtml("#12AB3C7D", parsed));
    // Text lists red first while the integer holds red lowest, so the pairs appear reversed.
    EXPECT_EQ(parsed.ToRGBA8(), 0x7D3C'AB12u);
}

TEST(ColorTest, LerpAndEquality) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3), Color::white());
    EXPECT_EQ(Color::LerpUnclamped(Color::black(), Color::gray(), 2), Color::white());
    // Equality has a tolerance: a gap of 0.000005 counts as equal, a gap of 0.0001 does not.
    EXPECT_EQ(Color(0.5f, 0, 0), Color(0.500005f, 0, 0));
    EXPECT_NE(Color(0.5f, 0, 0), Color(0.5001f, 0, 0));
    EXPECT_EQ(Color::FromBytes(255, 0, 51), Color(1, 0, 0.2f, 1));
}

}  // namespace
}  // namespace hitch::platform
