/*
 * Appends lines to a capped file, which is opened and closed again on each append. Append checks
 * the line first, has RepairTail cut off a torn end, calls Rotate when the line would not fit, and
 * then goes round once more with a new file. checkedTail_ lasts between calls, so the end is
 * examined once, and again only after a failed write that could not be taken back.
 */
#include "platform/sdk/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace sb {
namespace {

std::string Errno(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// A cap below 2 becomes 2, which is room for one character and its newline.
JsonLinesFile::JsonLinesFile(std::filesystem::path path, std::uintmax_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes < 2 ? 2 : maxBytes) {}

std::filesystem::path JsonLinesFile::RotatedPath() const {
    std::filesystem::path p = path_;
    p += kRotatedSuffix;
    return p;
}

// A last line without its newline is what a crash during an append leaves: cut it off, keeping every
// whole line before it.
bool JsonLinesFile::RepairTail(int fd, std::uintmax_t& size) {
    if (size == 0) return true;
    char last = 0;
    if (::pread(fd, &last, 1, static_cast<off_t>(size - 1)) != 1) return lastError_ = Errno("read"), false;
    if (last == '\n') return true;
    // Walk back in blocks to the last newline.
    char block[4096];
    std::uintmax_t end = size;
    std::uintmax_t keep = 0;
    while (end > 0) {
        const std::uintmax_t n = end < sizeof block ? end : sizeof block;
        const std::uintmax_t start = end - n;
        if (::pread(fd, block, n, static_cast<off_t>(start)) != static_cast<ssize_t>(n))
            return lastError_ = Errno("read"), false;
        bool found = false;
        for (std::uintmax_t i = n; i > 0; --i)
            if (block[i - 1] == '\n') {
                // `i` is one past the newline, which therefore stays: in "ab\ncd" the newline is
                // at 2, keep becomes 3 and "cd" is cut. Without any newline keep stays 0 and the
                // file is emptied.
                keep = start + i;
                found = true;
                break;
            }
        if (found) break;
        end = start;
    }
    if (::ftruncate(fd, static_cast<off_t>(keep)) != 0) return lastError_ = Errno("truncate"), false;
    size = keep;
    return true;
}

bool JsonLinesFile::Rotate() {
    std::error_code ec;
    std::filesystem::rename(path_, RotatedPath(), ec);
    if (ec) return lastError_ = "rotate: " + ec.message(), false;
    return true;
}

bool JsonLinesFile::Append(std::string_view line) {
    lastError_.clear();
    if (line.find('\n') != std::string_view::npos) return lastError_ = "the line holds a newline", false;
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line).push_back('\n');
    if (text.size() > maxBytes_) return lastError_ = "the line is longer than the file's cap", false;

    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_APPEND puts each write at the current end of the file, even after RepairTail has
        // shortened it.
        Fd f{::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600)};
        if (f.fd < 0) return lastError_ = Errno("open"), false;
        struct stat st {};
        if (::fstat(f.fd, &st) != 0) return lastError_ = Errno("stat"), false;
        std::uintmax_t size = static_cast<std::uintmax_t>(st.st_size);
        if (!checkedTail_) {
            if (!RepairTail(f.fd, size)) return false;
            checkedTail_ = true;
        }
        // Filling the cap exactly is allowed: with a cap of 100 and 90 bytes present, a 10-byte
        // text fits and an 11-byte one rotates. An empty file is not rotated.
        if (size > 0 && size + text.size() > maxBytes_ && attempt == 0) {
            if (!Rotate()) return false;
            continue;  // reopen: a fresh file
        }
        size_t done = 0;
        while (done < text.size()) {
            // One call may take only part of the text, so `done` marks where the next one
            // continues; a call interrupted by a signal is simply repeated.
            ssize_t n = ::write(f.fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                lastError_ = n < 0 ? Errno("write") : "write: no progress";
                // Take back the part that went in, so no torn line stays behind.
                if (done > 0 && ::ftruncate(f.fd, static_cast<off_t>(size)) != 0) checkedTail_ = false;
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    }
    return lastError_ = "rotate: the file is still over its cap", false;
}

}  // namespace sb
