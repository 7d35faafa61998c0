// Writes an RGBA image to a PNG file (screenshots), through stb_image_write. The image rows are given
// top row first, as a viewer expects them.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace sb {

struct PngWriteResult {
    bool ok = false;
    std::string error;  // why it failed, naming the file
};

// `rgba` holds width × height × 4 bytes. The file is written under a temporary name and renamed, so a
// failed write never leaves a truncated picture behind under the requested name.
PngWriteResult WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba);

}  // namespace sb
