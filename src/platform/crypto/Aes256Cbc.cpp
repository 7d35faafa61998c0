/*
 * Encrypts and decrypts whole buffers in one call, with a fresh cipher context each time, so no
 * state is shared between calls. Both directions first check the key and IV lengths, then set up
 * the context and hand it to one common loop that feeds the input through and finishes the
 * padding. Failures come back as results with a text that gives lengths or a general cause.
 */
#include "platform/crypto/Aes256Cbc.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <string>

namespace sb {
namespace {

// Lets unique_ptr release the context on every return path, the early failures included.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// EVP takes int lengths; larger inputs are fed in pieces of this size (a multiple of the block size).
constexpr std::size_t kChunk = std::size_t{1} << 30;

CryptoResult<Bytes> Fail(std::string what) {
    // Leave nothing behind in OpenSSL's per-thread error queue for an unrelated caller to find.
    ERR_clear_error();
    return CryptoResult<Bytes>::Failure("AES-256-CBC: " + std::move(what));
}

// An empty string means both lengths fit. This has to run before the EVP init calls, which take
// bare pointers and would read past the end of a short key or IV.
std::string CheckKeyAndIv(ByteView key, ByteView iv) {
    if (key.size() != Aes256Cbc::kKeySize) {
        return "key must be " + std::to_string(Aes256Cbc::kKeySize) + " bytes, got " +
               std::to_string(key.size());
    }
    if (iv.size() != Aes256Cbc::kIvSize) {
        return "IV must be " + std::to_string(Aes256Cbc::kIvSize) + " bytes, got " +
               std::to_string(iv.size());
    }
    return {};
}

// Runs the whole input through an initialised context; returns false on any EVP failure.
// On failure the partial output is wiped, so no plaintext lingers in freed memory.
bool RunCipher(EVP_CIPHER_CTX* ctx, bool encrypt, ByteView input, Bytes& out) {
    // Room for one block beyond the input: padding adds 1 to 16 bytes, so 16 bytes of plaintext
    // become 32.
    out.resize(input.size() + Aes256Cbc::kBlockSize);
    std::size_t written = 0;
    std::size_t offset = 0;
    bool ok = true;
    while (ok && offset < input.size()) {
        const std::size_t n = std::min(kChunk, input.size() - offset);
        int produced = 0;
        ok = (encrypt ? EVP_EncryptUpdate(ctx, out.data() + written, &produced, input.data() + offset,
                                          static_cast<int>(n))
                      : EVP_DecryptUpdate(ctx, out.data() + written, &produced, input.data() + offset,
                                          static_cast<int>(n))) == 1;
        // EVP may hold back a partial block, or the last block when decrypting, so output advances
        // separately from input.
        written += static_cast<std::size_t>(produced);
        offset += n;
    }
    if (ok) {
        int produced = 0;
        // Encrypting writes the padded last block here, even for empty input; decrypting checks
        // and strips the padding.
        ok = (encrypt ? EVP_EncryptFinal_ex(ctx, out.data() + written, &produced)
                      : EVP_DecryptFinal_ex(ctx, out.data() + written, &produced)) == 1;
        written += static_cast<std::size_t>(produced);
    }
    if (!ok) {
        OPENSSL_cleanse(out.data(), out.size());
        out.clear();
        return false;
    }
    // Trims the spare room: 20 bytes of plaintext get a 36-byte buffer and end as 32 bytes of
    // ciphertext.
    out.resize(written);
    return true;
}

}  // namespace

CryptoResult<Bytes> Aes256Cbc::Encrypt(ByteView plaintext, ByteView key, ByteView iv) {
    if (auto problem = CheckKeyAndIv(key, iv); !problem.empty()) return Fail(std::move(problem));
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return Fail("could not create a cipher context");
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1) {
        return Fail("could not initialise encryption");
    }
    Bytes out;
    if (!RunCipher(ctx.get(), true, plaintext, out)) return Fail("encryption failed");
    return CryptoResult<Bytes>::Success(std::move(out));
}

CryptoResult<Bytes> Aes256Cbc::Decrypt(ByteView ciphertext, ByteView key, ByteView iv) {
    if (auto problem = CheckKeyAndIv(key, iv); !problem.empty()) return Fail(std::move(problem));
    // Even an empty plaintext encrypts to one full block of padding, so no valid ciphertext is
    // empty.
    if (ciphertext.empty()) return Fail("ciphertext is empty (at least one block expected)");
    if (ciphertext.size() % kBlockSize != 0) {
        return Fail("ciphertext length " + std::to_string(ciphertext.size()) +
                    " is not a multiple of the 16-byte block (truncated or damaged)");
    }
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return Fail("could not create a cipher context");
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1) {
        return Fail("could not initialise decryption");
    }
    Bytes out;
    if (!RunCipher(ctx.get(), false, ciphertext, out)) {
        return Fail("bad padding after decryption (wrong key or IV, or damaged ciphertext)");
    }
    return CryptoResult<Bytes>::Success(std::move(out));
}

}  // namespace sb
