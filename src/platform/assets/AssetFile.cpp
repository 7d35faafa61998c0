/*
 * Reads a whole regular file into a string in 64 KiB chunks, or returns an AssetError carrying the
 * caller's display name. The path's type is checked before opening, and the size is counted while
 * reading.
 */
#include "platform/assets/AssetFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sb {

LoadResult<std::string> ReadAssetFile(const std::filesystem::path& file, const std::string& shownName,
                                      size_t maxBytes) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return AssetError{shownName, "", "file not found"};
    if (std::filesystem::is_directory(status))
        return AssetError{shownName, "", "expected a file, found a folder"};
    // Pipes and devices could block or never end.
    if (!std::filesystem::is_regular_file(status))
        return AssetError{shownName, "", "expected a regular file"};

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) return AssetError{shownName, "", std::string("cannot open: ") + std::strerror(errno)};
    std::string bytes;
    char buf[64 * 1024];
    for (;;) {
        size_t n = std::fread(buf, 1, sizeof buf, f.get());
        if (n > 0) {
            // Checked before appending, so the string never exceeds maxBytes; a file of exactly
            // maxBytes still passes.
            if (bytes.size() + n > maxBytes)
                return AssetError{shownName, "", "file larger than " + std::to_string(maxBytes) + " bytes"};
            bytes.append(buf, n);
        }
        // A short read means end of file or an error; ferror below tells them apart, so a partial
        // read isn't returned as success.
        if (n < sizeof buf) break;
    }
    if (std::ferror(f.get())) return AssetError{shownName, "", "read error"};
    return bytes;
}

}  // namespace sb
