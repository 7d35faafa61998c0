// Base64 with the standard alphabet and '=' padding (RFC 4648 section 4). Decoding is strict: the input
// must be a whole number of padded quads, with no whitespace, no other alphabet and no stray bits.
#pragma once
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"
#include "platform/crypto/CryptoResult.h"

namespace sb {

class Base64 {
public:
    static std::string Encode(ByteView data);
    static std::string Encode(std::string_view text) { return Encode(AsBytes(text)); }
    static CryptoResult<Bytes> Decode(std::string_view text);
};

}  // namespace sb
