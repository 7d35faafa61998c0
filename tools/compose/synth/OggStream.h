// Rewrites the stream serial number of a single-stream Ogg file. The Ogg Vorbis writer picks a random
// serial for every file, which is the only thing that keeps two renders of the same track from being
// byte-identical; fixing it (and each page's checksum, which covers the serial) makes rendering
// reproducible. Page layout and checksum as in the Ogg format (RFC 3533).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sb::compose {

// Sets every page's serial to `serial` and recomputes its CRC. Throws ComposeError when the bytes are
// not a well-formed sequence of Ogg pages of one logical stream.
void SetOggSerial(std::vector<uint8_t>& bytes, uint32_t serial);

// CRC-32 of an Ogg page (polynomial 0x04C11DB7, no reflection, initial value 0).
uint32_t OggCrc(const uint8_t* data, size_t size);

}  // namespace sb::compose
