/*
 * Derives a name-based GUID by hashing a fixed namespace followed by the name, so equal names give
 * equal GUIDs with nothing stored.
 */
#include "content/layout/NameGuid.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <vector>

namespace sb::layout {
namespace {

// The namespace of track names (a fixed, randomly drawn UUID).
constexpr std::array<uint8_t, 16> kTrackNamespace = {0x3d, 0x8b, 0x5e, 0x21, 0x94, 0x0c, 0x4f, 0x7a,
                                                     0xb2, 0x16, 0xe5, 0x49, 0x0a, 0xd3, 0x6c, 0x88};

}  // namespace

std::string NameGuid(std::string_view name) {
    std::vector<uint8_t> input(kTrackNamespace.begin(), kTrackNamespace.end());
    input.insert(input.end(), name.begin(), name.end());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-1 yields 20 bytes; only the first 16 go into the GUID.
    EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha1(), nullptr);
    // The low four bits keep their hash value: 0xab becomes 0x5b.
    digest[6] = static_cast<unsigned char>((digest[6] & 0x0f) | 0x50);  // version 5
    digest[8] = static_cast<unsigned char>((digest[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string guid;
    for (int i = 0; i < 16; ++i) {
        // Dashes before these bytes give groups of 8-4-4-4-12 digits, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) guid += '-';
        guid += kHex[digest[i] >> 4];
        guid += kHex[digest[i] & 15];
    }
    return guid;
}

}  // namespace sb::layout
