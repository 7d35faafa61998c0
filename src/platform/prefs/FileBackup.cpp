/*
 * Puts a file, or a copy of its bytes, under the first free backup name without replacing
 * anything. Both methods try the names in turn and let the system call itself refuse a taken one,
 * so no gap opens between checking a name and claiming it. Only "already exists" moves on to the
 * next name; other errors end the search.
 */
#include "platform/prefs/FileBackup.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sb {
namespace {

// Counts the plain base name too, so the last suffix tried is -999.
constexpr int kMaxAttempts = 1000;

// Renames `from` to `to` only if `to` does not exist. Returns 0 or an errno value (EEXIST when taken).
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two codes mean the no-replace flag or the call is unsupported; others, EEXIST
    // included, are the real answer.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot refuse to replace on rename; a hard link is created only when the name
    // is free, after which the old name is dropped.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    if (::unlink(from.c_str()) != 0) {
        // Saved before the unlink below, which takes the new name back so that the file keeps only
        // its old one.
        const int err = errno;
        ::unlink(to.c_str());
        return err;
    }
    return 0;
}

}  // namespace

FileBackup::Result FileBackup::MoveAside(const std::filesystem::path& file,
                                         const std::filesystem::path& base) {
    Result result;
    for (int n = 0; n < kMaxAttempts; ++n) {
        std::filesystem::path candidate = base;
        // += extends the file name itself, where / would add a folder level: "prefs.bak" becomes
        // "prefs.bak-1".
        if (n > 0) candidate += "-" + std::to_string(n);
        const int err = RenameNoReplace(file, candidate);
        if (err == 0) {
            result.keptAs = std::move(candidate);
            return result;
        }
        if (err != EEXIST) {
            result.error = std::strerror(err);
            result.missing = err == ENOENT;
            return result;
        }
    }
    result.error = "every backup name up to " + base.filename().string() + "-" +
                   std::to_string(kMaxAttempts - 1) + " is taken";
    return result;
}

FileBackup::Result FileBackup::CopyAside(std::string_view bytes, const std::filesystem::path& base) {
    Result result;
    for (int n = 0; n < kMaxAttempts; ++n) {
        std::filesystem::path candidate = base;
        if (n > 0) candidate += "-" + std::to_string(n);
        // O_EXCL makes open fail when the name exists, so the file opened here is new and may be
        // removed again on failure.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            result.error = std::strerror(errno);
            return result;
        }
        size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t w = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            // A write may be partial, so the next one resumes after the bytes already stored.
            written += static_cast<size_t>(w);
        }
        // Flushed only once every byte is written; a short copy counts as a failure. Empty input
        // gives an empty, flushed file.
        const bool whole = written == bytes.size() && ::fsync(fd) == 0;
        // Read before close and unlink can change it.
        const int err = errno;
        ::close(fd);
        if (!whole) {
            ::unlink(candidate.c_str());
            result.error = std::strerror(err ? err : EIO);
            return result;
        }
        result.keptAs = std::move(candidate);
        return result;
    }
    result.error = "every backup name up to " + base.filename().string() + "-" +
                   std::to_string(kMaxAttempts - 1) + " is taken";
    return result;
}

}  // namespace sb
