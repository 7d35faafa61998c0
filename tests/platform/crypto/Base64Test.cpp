/*
 * Checks Base64 encoding and decoding with the standard vectors, round trips of binary data and
 * malformed text. The vectors fix the exact encoded form, while the round trips reach byte values
 * that the short ASCII vectors do not. The malformed cases show that decoding is strict: it
 * returns an error naming the problem and does not skip or repair characters.
 */
#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

// Both sides are C strings, so a vector cannot contain a zero byte; the round-trip test covers
// that value.
struct Vector {
    const char* plain;
    const char* encoded;
};

// RFC 4648 section 10.
constexpr Vector kRfcVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    for (const auto& v : kRfcVectors) {
        SCOPED_TRACE(v.plain);
        EXPECT_EQ(Base64::Encode(std::string_view(v.plain)), v.encoded);
        auto decoded = Base64::Decode(v.encoded);
        ASSERT_TRUE(decoded.Ok()) << decoded.Error();
        EXPECT_EQ(ToText(decoded.Value()), v.plain);
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryTailLength) {
    Bytes all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<std::uint8_t>(255 - i));
    // These lengths leave 2, 0 and 1 bytes after the last full group of three, so each padding
    // form occurs. Only length 256 includes the final byte, 0.
    for (std::size_t len : {254u, 255u, 256u}) {
        const ByteView data(all.data(), len);
        auto decoded = Base64::Decode(Base64::Encode(data));
        ASSERT_TRUE(decoded.Ok()) << decoded.Error();
        EXPECT_EQ(decoded.Value(), Bytes(data.begin(), data.end()));
    }
}

TEST(Base64, RejectsMalformedInput) {
    struct Case {
        const char* name;
        const char* text;
        const char* errorPart;
    };
    // Positions in the messages count from 0. In "Zm9=" three symbols carry 18 bits for two bytes,
    // and the two spare bits of '9' (61, binary 111101) are 01. In "Zh==" the four spare bits of
    // 'h' (33, binary 100001) are 0001. Both must be zero.
    const Case cases[] = {
        {"length not a multiple of 4", "Zm9", "multiple of 4"},
        {"missing padding", "Zg", "multiple of 4"},
        {"trailing newline", "Zm9v\n", "multiple of 4"},
        {"space inside", "Zm 9vYg=", "invalid character at position 2"},
        {"url-safe alphabet", "ab-_", "invalid character at position 2"},
        {"non-ascii byte", "Zm9\xC3", "invalid character at position 3"},
        {"padding in the middle", "Zg==Zm8=", "padding '=' inside"},
        {"three padding characters", "Z===", "padding '=' inside"},
        {"only padding", "====", "padding '=' inside"},
        {"stray bits before one '='", "Zm9=", "non-zero bits"},
        {"stray bits before two '='", "Zh==", "non-zero bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Base64::Decode(c.text);
        ASSERT_FALSE(r.Ok());
        EXPECT_NE(r.Error().find(c.errorPart), std::string::npos) << r.Error();
    }
}

}  // namespace
}  // namespace sb
