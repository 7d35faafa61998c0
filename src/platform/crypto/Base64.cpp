/*
 * Converts bytes to Base64 text and back. Encoding packs three bytes into a 24-bit number and cuts
 * it into four 6-bit alphabet indices; decoding looks characters up in a table built at compile
 * time and collects their bits until a byte is full. Decoding stops at the first fault and then
 * returns no partial data.
 */
#include "platform/crypto/Base64.h"

#include <array>
#include <cstdint>

namespace sb {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;

// Has an entry for each possible byte value, so a lookup needs no range check. '=' is not in the
// alphabet and therefore maps to kInvalid.
constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table)
        v = kInvalid;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kDecode = MakeDecodeTable();

std::string CharError(std::size_t position) {
    return "Base64: invalid character at position " + std::to_string(position);
}

}  // namespace

std::string Base64::Encode(ByteView data) {
    std::string out;
    // Rounds up to whole quads: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46, giving "TWFu".
    for (; i + 3 <= data.size(); i += 3) {
        const std::uint32_t n =
            (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(kAlphabet[(n >> 6) & 63]);
        out.push_back(kAlphabet[n & 63]);
    }
    const std::size_t rest = data.size() - i;
    // One byte fills two characters, the second padded with four zero bits: "M" becomes "TQ==".
    if (rest == 1) {
        const std::uint32_t n = std::uint32_t{data[i]} << 16;
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.append("==");
    } else if (rest == 2) {
        const std::uint32_t n = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8);
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(kAlphabet[(n >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

CryptoResult<Bytes> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return CryptoResult<Bytes>::Failure("Base64: length " + std::to_string(text.size()) +
                                            " is not a multiple of 4");
    }
    std::size_t padding = 0;
    // The length is a multiple of 4 here, so non-empty text has at least four characters and the
    // look at the last but one stays in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    const std::size_t dataChars = text.size() - padding;
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        // The cast keeps characters above 127 from becoming negative indices.
        const std::int8_t v = kDecode[static_cast<unsigned char>(text[i])];
        if (v == kInvalid) {
            if (text[i] == '=') {
                return CryptoResult<Bytes>::Failure("Base64: padding '=' inside the data at position " +
                                                    std::to_string(i));
            }
            return CryptoResult<Bytes>::Failure(CharError(i));
        }
        // Old bits may run off the top of acc; only the lowest `bits` bits are still waiting for
        // output.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // A padded quad leaves 2 (one '=') or 4 (two '=') bits over; an encoder writes them as zero, so
    // anything else means the text was not produced by Base64 encoding.
    if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) {
        // "TR==" ends up here: R is 17, whose low four bits are 0001, while "TQ==" leaves 0000.
        return CryptoResult<Bytes>::Failure("Base64: non-zero bits before the padding");
    }
    return CryptoResult<Bytes>::Success(std::move(out));
}

}  // namespace sb
