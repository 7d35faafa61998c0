// AES-256-CBC in the browser build: OpenSSL's libcrypto is not built for WebAssembly and no cipher is
// written by hand, so both directions report that the cipher is unavailable. The toolkit takes that as
// a key store that does not decrypt: it says so once and starts the SDKs with empty keys, as a desktop
// build without a key setting does.
#include "platform/crypto/Aes256Cbc.h"

namespace sb {

CryptoResult<Bytes> Aes256Cbc::Encrypt(ByteView, ByteView, ByteView) {
    return CryptoResult<Bytes>::Failure("AES-256-CBC is not available in the browser build");
}

CryptoResult<Bytes> Aes256Cbc::Decrypt(ByteView, ByteView, ByteView) {
    return CryptoResult<Bytes>::Failure("AES-256-CBC is not available in the browser build");
}

}  // namespace sb
