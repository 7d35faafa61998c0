/*
 * Checks the image and its folder, writes the PNG beside the target, then renames it over the
 * target; failures come back in the result.
 */
#include "backends/desktop/PngFile.h"

#include <filesystem>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace sb {

PngWriteResult WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba) {
    // Widening before multiplying keeps large sizes from overflowing int; a 2 x 3 image needs
    // exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4u)
        return {false, "screenshot " + path + ": the image is empty or its size does not match"};
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code ec;
    // A bare file name has no parent path and goes to the current directory.
    if (target.has_parent_path() && !fs::is_directory(target.parent_path(), ec))
        return {false,
                "screenshot " + path + ": the folder " + target.parent_path().string() + " does not exist"};
    // The same folder keeps the rename within one file system.
    const fs::path temporary = fs::path(path + ".part");
    if (!stbi_write_png(temporary.c_str(), width, height, 4, rgba.data(), width * 4)) {
        fs::remove(temporary, ec);
        return {false, "screenshot " + path + ": could not write the file"};
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return {false, "screenshot " + path + ": could not be renamed into place (" + ec.message() + ")"};
    }
    return {true, {}};
}

}  // namespace sb
