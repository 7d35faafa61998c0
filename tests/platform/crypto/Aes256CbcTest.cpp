/*
 * Checks AES-256-CBC encryption and decryption against fixed answers, by round trips and with bad
 * input. The known answers pin each direction to outside results, which a round trip alone cannot
 * do, since matching mistakes in both directions would cancel out. The round trips then cover the
 * lengths around block boundaries, where padding changes the output size. The error cases expect a
 * failed result with a telling message that does not repeat the key. Most tests share one ASCII
 * key and IV, and failures are read from the result object.
 */
#include "platform/crypto/Aes256Cbc.h"

#include <gtest/gtest.h>

#include "platform/crypto/Base64.h"

namespace sb {
namespace {

// Reads two digits at a time, so "3f63" gives the bytes 0x3f and 0x63. An odd last digit is
// dropped silently, so the literals need an even length.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// ASCII key and IV, as the key store of the toolkit settings uses them.
constexpr std::string_view kKey = "0123456789abcdef0123456789ABCDEF";
constexpr std::string_view kIv = "fedcba9876543210";

// One plaintext and ciphertext pair that is checked in both directions. The ciphertext includes
// the padding block, so it is always longer than the plaintext.
struct KnownAnswer {
    const char* name;
    Bytes key;
    Bytes iv;
    Bytes plain;
    Bytes cipher;
};

// Computed on this machine with `openssl enc -aes-256-cbc -K <hex of kKey> -iv <hex of kIv>`, that is
// -K 3031323334353637383961626364656630313233343536373839414243444546 -iv 66656463626139383736353433323130,
// and NIST SP 800-38A F.2.5 followed by the PKCS#7 block that `openssl enc` appends to a block-aligned
// message.
std::vector<KnownAnswer> KnownAnswers() {
    // Both AsBytes calls must view the same characters, because their iterators are used as one
    // range.
    const Bytes key(AsBytes(kKey).begin(), AsBytes(kKey).end());
    const Bytes iv(AsBytes(kIv).begin(), AsBytes(kIv).end());
    // This text is 58 bytes long, so it gets 6 bytes of padding and fills four blocks.
    const std::string_view keyStore = R"({"keys":[{"_keyName":"GA_GameKey","_key":"game-key-123"}]})";
    return {
        {"empty message is one padding block", key, iv, {}, FromHex("3f639090365a0fe5dc1f373eaa91052f")},
        {"one full block gains a padding block", key, iv,
         Bytes(AsBytes("exactly16bytes!!").begin(), AsBytes("exactly16bytes!!").end()),
         FromHex("1cda33b742b9fb8781e907380c09f1b98eeb4d104967a87fe7ef121adbd6d991")},
        {"key store text", key, iv, Bytes(AsBytes(keyStore).begin(), AsBytes(keyStore).end()),
         Base64::Decode(
             "8hs85Bb0ikiqekDKMAUaVfNBqu/ETaQkLCqvRUatl7za98W+ks/LFvnHhLx9reiBFUf3dRZpNGI+u+fj2hi8rg==")
             .Value()},
        {"NIST SP 800-38A F.2.5", FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
         FromHex("000102030405060708090a0b0c0d0e0f"),
         FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                 "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710"),
         FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                 "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"
                 "3f461796d6b0d6b2e0c2a72b4d80e644")},
    };
}

TEST(Aes256Cbc, MatchesKnownAnswersBothWays) {
    for (const auto& v : KnownAnswers()) {
        SCOPED_TRACE(v.name);
        auto enc = Aes256Cbc::Encrypt(v.plain, v.key, v.iv);
        ASSERT_TRUE(enc.Ok()) << enc.Error();
        EXPECT_EQ(enc.Value(), v.cipher);
        // Decrypts the stored ciphertext, not the output of the call above, so the two directions
        // are judged independently.
        auto dec = Aes256Cbc::Decrypt(v.cipher, v.key, v.iv);
        ASSERT_TRUE(dec.Ok()) << dec.Error();
        EXPECT_EQ(dec.Value(), v.plain);
    }
}

// The plaintext grows by one byte after each pass, so it holds exactly len bytes at the top of the
// loop. Lengths 0 to 49 cross three block boundaries.
TEST(Aes256Cbc, RoundTripsEveryLengthAroundTheBlockSize) {
    Bytes plain;
    for (std::size_t len = 0; len <= 49; ++len) {
        auto enc = Aes256Cbc::Encrypt(plain, AsBytes(kKey), AsBytes(kIv));
        ASSERT_TRUE(enc.Ok()) << enc.Error();
        // Padding always adds 1 to 16 bytes: length 15 gives 16, but length 16 already gives 32.
        EXPECT_EQ(enc.Value().size(), (len / 16 + 1) * 16) << len;
        auto dec = Aes256Cbc::Decrypt(enc.Value(), AsBytes(kKey), AsBytes(kIv));
        ASSERT_TRUE(dec.Ok()) << dec.Error();
        EXPECT_EQ(dec.Value(), plain);
        plain.push_back(static_cast<std::uint8_t>(len * 37));
    }
}

TEST(Aes256Cbc, ReportsBadInputAsAnError) {
    // The text has 25 bytes, so the ciphertext is two blocks and the second ends in seven padding
    // bytes.
    const Bytes good =
        Aes256Cbc::Encrypt(AsBytes("secret value for the test"), AsBytes(kKey), AsBytes(kIv)).Value();
    Bytes lastByteFlipped = good;
    // In CBC a changed ciphertext byte garbles the whole decrypted block, here the one that holds
    // the padding.
    lastByteFlipped.back() ^= 0x01;
    Bytes truncated(good.begin(), good.end() - 1);
    // What remains decrypts to "secret value for", whose last byte 'r' (114) is read as the pad
    // length and is above 16.
    Bytes oneBlockShort(good.begin(), good.end() - 16);  // valid length, but the padding block is gone
    // Only the last character differs, so the length check passes and the mistake can show up only
    // in the padding.
    const std::string otherKey = "0123456789abcdef0123456789ABCDEX";
    const std::string longKey = std::string(kKey) + "!";
    // A last block that decrypts to a pad byte of 0 or above 16, built by encrypting such a block raw.
    auto rawBlock = [&](std::uint8_t pad) {
        // A full block encrypts to two blocks, the second being pure padding. Keeping only the
        // first gives a ciphertext whose decrypted last byte is the chosen pad value.
        Bytes block(16, pad);
        Bytes withPadding = Aes256Cbc::Encrypt(block, AsBytes(kKey), AsBytes(kIv)).Value();
        return Bytes(withPadding.begin(), withPadding.begin() + 16);
    };

    struct Case {
        const char* name;
        bool encrypt;
        Bytes data;
        // An empty key would be found at position 0 of any message, so the echo check below
        // searches for "\x01" in that case.
        std::string key;
        std::string iv;
        const char* errorPart;
    };
    const Case cases[] = {
        {"short key (encrypt)",
         true,
         {1, 2, 3},
         std::string(kKey.substr(1)),
         std::string(kIv),
         "key must be 32 bytes, got 31"},
        {"long key (decrypt)", false, good, longKey, std::string(kIv), "key must be 32 bytes, got 33"},
        {"empty key", false, good, "", std::string(kIv), "got 0"},
        {"short IV", false, good, std::string(kKey), "0123456789abcde", "IV must be 16 bytes, got 15"},
        {"long IV (encrypt)",
         true,
         {1},
         std::string(kKey),
         "0123456789abcdef0",
         "IV must be 16 bytes, got 17"},
        {"empty ciphertext", false, {}, std::string(kKey), std::string(kIv), "empty"},
        {"truncated ciphertext", false, truncated, std::string(kKey), std::string(kIv), "not a multiple"},
        {"wrong key", false, good, otherKey, std::string(kIv), "bad padding"},
        {"damaged last block", false, lastByteFlipped, std::string(kKey), std::string(kIv), "bad padding"},
        {"padding block cut off", false, oneBlockShort, std::string(kKey), std::string(kIv), "bad padding"},
        {"pad byte 0", false, rawBlock(0), std::string(kKey), std::string(kIv), "bad padding"},
        {"pad byte 17", false, rawBlock(17), std::string(kKey), std::string(kIv), "bad padding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = c.encrypt ? Aes256Cbc::Encrypt(c.data, AsBytes(c.key), AsBytes(c.iv))
                           : Aes256Cbc::Decrypt(c.data, AsBytes(c.key), AsBytes(c.iv));
        ASSERT_FALSE(r.Ok());
        EXPECT_NE(r.Error().find(c.errorPart), std::string::npos) << r.Error();
        // Error texts are safe to log: they never echo key or IV material.
        EXPECT_EQ(r.Error().find(c.key.empty() ? "\x01" : c.key), std::string::npos);
        // Searching for the whole key would miss a message that prints only part of it, so this
        // looks for a run of digits that the non-empty keys here contain.
        EXPECT_EQ(r.Error().find("0123456789"), std::string::npos);
    }
}

}  // namespace
}  // namespace sb
