// AES-256 in CBC mode with PKCS#7 padding, through OpenSSL's EVP interface. The key is 32 bytes and the
// initialisation vector 16 bytes; anything else, a ciphertext that is not a whole number of blocks, or
// padding that does not check out is reported as an error result. Error texts never contain key,
// IV or plaintext bytes.
#pragma once
#include <cstddef>

#include "platform/crypto/Bytes.h"
#include "platform/crypto/CryptoResult.h"

namespace sb {

class Aes256Cbc {
public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kIvSize = 16;
    static constexpr std::size_t kBlockSize = 16;

    static CryptoResult<Bytes> Encrypt(ByteView plaintext, ByteView key, ByteView iv);
    static CryptoResult<Bytes> Decrypt(ByteView ciphertext, ByteView key, ByteView iv);
};

}  // namespace sb
