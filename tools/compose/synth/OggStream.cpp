/*
 * Walks a buffer of Ogg pages from front to back, giving each page a new serial and a matching
 * checksum in place. SetOggSerial finds the next page from the sizes in the current header, so it
 * validates those before using them. Sizes never change, only the serial and checksum fields.
 */
#include "compose/synth/OggStream.h"

#include <array>
#include <string>

#include "compose/synth/ComposeError.h"

namespace sb::compose {
namespace {

constexpr size_t kHeaderSize = 27;  // fixed part of a page header, before the segment table
constexpr size_t kSerialOffset = 14;
constexpr size_t kCrcOffset = 22;
constexpr size_t kSegmentCountOffset = 26;

const std::array<uint32_t, 256>& CrcTable() {
    // Built once, on first use. An entry is the effect of one top byte after 8 shifts; entry 1,
    // for example, is the polynomial itself.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void WriteLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

[[noreturn]] void Malformed(size_t at, const std::string& what) {
    throw ComposeError("Ogg stream is malformed at byte " + std::to_string(at) + ": " + what);
}

}  // namespace

uint32_t OggCrc(const uint8_t* data, size_t size) {
    const auto& table = CrcTable();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

void SetOggSerial(std::vector<uint8_t>& bytes, uint32_t serial) {
    if (bytes.empty()) Malformed(0, "no pages");
    size_t at = 0;
    bool first = true;
    uint32_t original = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < kHeaderSize) Malformed(at, "truncated page header");
        uint8_t* page = bytes.data() + at;
        if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S')
            Malformed(at, "no capture pattern");
        if (page[4] != 0) Malformed(at, "unknown page version");
        const size_t segments = page[kSegmentCountOffset];
        // The segment table must be known to fit before its entries are summed, and the body
        // before the checksum reads it.
        if (bytes.size() - at < kHeaderSize + segments) Malformed(at, "truncated segment table");
        size_t body = 0;
        for (size_t s = 0; s < segments; ++s)
            body += page[kHeaderSize + s];
        const size_t pageSize = kHeaderSize + segments + body;
        if (bytes.size() - at < pageSize) Malformed(at, "truncated page body");
        const uint32_t pageSerial = ReadLe32(page + kSerialOffset);
        if (first) {
            original = pageSerial;
            first = false;
        } else if (pageSerial != original) {
            Malformed(at, "more than one logical stream");
        }
        // Pages are rewritten as they are reached, so after a throw the earlier ones already carry
        // the new serial.
        WriteLe32(page + kSerialOffset, serial);
        // The checksum is defined over the page with its own field set to zero, and it covers the
        // serial, so this order of writes matters.
        WriteLe32(page + kCrcOffset, 0);
        WriteLe32(page + kCrcOffset, OggCrc(page, pageSize));
        at += pageSize;
    }
}

}  // namespace sb::compose
