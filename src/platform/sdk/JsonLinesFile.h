// An append-only file of text lines (one JSON object a line), with a size cap: a line goes in whole or
// not at all. A write the disk cuts short is taken back, and a torn last line left by a crash is cut
// off before the next append, so every line a reader sees is complete. When the next line would take
// the file past its cap, the file becomes "<name>.1" (replacing the previous one) and a new file is
// started: at most two files, the cap each.
//
// Main thread only; one process writes a given file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sb {

class JsonLinesFile {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 4u << 20;
    static constexpr std::string_view kRotatedSuffix = ".1";

    explicit JsonLinesFile(std::filesystem::path path, std::uintmax_t maxBytes = kDefaultMaxBytes);

    // Appends `line` and a newline. `line` must not contain a newline. Returns false (and sets
    // LastError) when nothing was written: the line is too long for the cap, holds a newline, or the
    // file could not be written.
    bool Append(std::string_view line);

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path RotatedPath() const;
    std::uintmax_t MaxBytes() const { return maxBytes_; }
    const std::string& LastError() const { return lastError_; }

private:
    bool RepairTail(int fd, std::uintmax_t& size);
    bool Rotate();

    std::filesystem::path path_;
    std::uintmax_t maxBytes_;
    bool checkedTail_ = false;
    std::string lastError_;
};

}  // namespace sb
