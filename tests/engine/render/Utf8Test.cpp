/*
 * Checks UTF-8 decoding and encoding, including how malformed input turns into the replacement
 * character U+FFFD. The decoding cases are a table of bytes and expected code points run through
 * one parameterised test; the encoding tests cover the round trip and code points that UTF-8 can't
 * represent.
 */
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace lumora {
namespace {

struct DecodeCase {
    const char* label;
    std::string bytes;
    std::vector<char32_t> expected;
};

void PrintTo(const DecodeCase& value, std::ostream* out) {
    *out << value.label;
}

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, ReadsCodePoints) {
    EXPECT_EQ(decodeUtf8(GetParam().bytes), GetParam().expected);
}

// A malformed sequence gives one replacement for all its bytes, not one per byte, and decoding
// resumes at the next character. ED A0 80 would be the surrogate U+D800, F4 90 80 80 would be
// 0x110000, and C0 AF is a two-byte form of a slash.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode,
                         testing::Values(DecodeCase{"ascii", "Oi!", {U'O', U'i', U'!'}},
                                         DecodeCase{
                                             "accents", "a\xC3\xA7\xC3\xA3o", {U'a', 0xE7, 0xE3, U'o'}},
                                         DecodeCase{"threeBytes", "\xE2\x82\xAC", {0x20AC}},
                                         DecodeCase{"emoji", "\xF0\x9F\x90\xB1", {0x1F431}},
                                         DecodeCase{"strayContinuation",
                                                    "a\x80"
                                                    "b",
                                                    {U'a', 0xFFFD, U'b'}},
                                         DecodeCase{"truncatedAtEnd", "a\xE2\x82", {U'a', 0xFFFD}},
                                         DecodeCase{"truncatedBeforeAscii", "\xE2\x82z", {0xFFFD, U'z'}},
                                         DecodeCase{"overlong", "\xC0\xAF", {0xFFFD}},
                                         DecodeCase{"surrogate", "\xED\xA0\x80", {0xFFFD}},
                                         DecodeCase{"pastMaximum", "\xF4\x90\x80\x80", {0xFFFD}},
                                         DecodeCase{"invalidLead", "\xFF", {0xFFFD}}),
                         [](const testing::TestParamInfo<DecodeCase>& param) { return param.param.label; });

TEST(Utf8, EncodingRoundTrips) {
    // One code point for each encoded length from one to four bytes, plus the highest valid one.
    const std::vector<char32_t> text{U'A', 0xE9, 0x20AC, 0x1F431, 0x10FFFF};
    EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
}

TEST(Utf8, EncodesInvalidCodePointsAsReplacement) {
    EXPECT_EQ(encodeUtf8({0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
} // namespace lumora
