// The cipher of the toolkit's key store: the store is the Base64 text of the AES-256-CBC (PKCS#7)
// encryption of its JSON, under a key of 32 ASCII characters and an initialisation vector of 16. The
// key and vector are a setting of the installation (EncryptionKeySource), never part of the source,
// and they are secrets: nothing here logs them, and error texts never quote them or any plaintext.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/CryptoResult.h"

namespace sb {

class Encryption {
public:
    static constexpr std::size_t kKeyLength = 32;
    static constexpr std::size_t kIvLength = 16;

    // The pair, or nothing with `error` set when either is not printable ASCII of its exact length.
    static std::optional<Encryption> Make(std::string key, std::string iv, std::string& error);

    // Base64 input -> decrypted text; fails on bad Base64, a bad block count or padding (a wrong key
    // usually shows as bad padding), or plaintext that is not ASCII.
    CryptoResult<std::string> AESDecryption(std::string_view inputData) const;
    // Text -> Base64 of its encryption (the key-store tool and tests write stores with it).
    CryptoResult<std::string> AESEncryption(std::string_view plainText) const;

    // Never printed; exposed for the key-store tool, which writes the pair to the local setting.
    const std::string& key() const { return key_; }
    const std::string& iv() const { return iv_; }

private:
    Encryption(std::string key, std::string iv) : key_(std::move(key)), iv_(std::move(iv)) {}
    std::string key_;
    std::string iv_;
};

}  // namespace sb
