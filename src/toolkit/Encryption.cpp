/*
 * Turns key-store text into ciphertext and back with one fixed key and vector. Make is the way to
 * get an object from outside, as the constructor is private, so both methods can rely on the
 * lengths it checked. Decryption undoes Base64, then AES, then checks the text, and the first step
 * that fails names itself in the error.
 */
#include "toolkit/Encryption.h"

#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Base64.h"

namespace sb {
namespace {

// Where char is signed, bytes above 0x7f are negative and fail the lower bound; where it is
// unsigned, they fail the upper one.
bool PrintableAscii(std::string_view text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

bool Ascii(std::string_view text) {
    // Control characters such as line breaks are allowed here. The cast matters because a signed
    // char never exceeds 0x7f.
    for (char c : text)
        if (static_cast<unsigned char>(c) > 0x7f) return false;
    return true;
}

}  // namespace

std::optional<Encryption> Encryption::Make(std::string key, std::string iv, std::string& error) {
    if (key.size() != kKeyLength || !PrintableAscii(key)) {
        error = "the key must be " + std::to_string(kKeyLength) + " printable ASCII characters (it has " +
                std::to_string(key.size()) + " characters)";
        return std::nullopt;
    }
    if (iv.size() != kIvLength || !PrintableAscii(iv)) {
        error = "the initialisation vector must be " + std::to_string(kIvLength) +
                " printable ASCII characters (it has " + std::to_string(iv.size()) + " characters)";
        return std::nullopt;
    }
    error.clear();
    return Encryption(std::move(key), std::move(iv));
}

CryptoResult<std::string> Encryption::AESDecryption(std::string_view inputData) const {
    auto bytes = Base64::Decode(inputData);
    if (!bytes) return CryptoResult<std::string>::Failure("not Base64: " + bytes.Error());
    auto plain = Aes256Cbc::Decrypt(bytes.Value(), AsBytes(key_), AsBytes(iv_));
    if (!plain) return CryptoResult<std::string>::Failure("does not decrypt: " + plain.Error());
    std::string text = ToText(plain.Value());
    // A wrong key can leave valid padding by chance; this check catches such output when it holds
    // a byte above 0x7f.
    if (!Ascii(text)) return CryptoResult<std::string>::Failure("does not decrypt to ASCII text");
    return CryptoResult<std::string>::Success(std::move(text));
}

// Does not check its input: text outside ASCII encrypts, but AESDecryption will refuse the result.
CryptoResult<std::string> Encryption::AESEncryption(std::string_view plainText) const {
    auto cipher = Aes256Cbc::Encrypt(AsBytes(plainText), AsBytes(key_), AsBytes(iv_));
    if (!cipher) return CryptoResult<std::string>::Failure(cipher.Error());
    return CryptoResult<std::string>::Success(Base64::Encode(ByteView(cipher.Value())));
}

}  // namespace sb
