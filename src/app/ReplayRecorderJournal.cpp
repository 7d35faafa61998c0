/*
 * Bytes collect in one buffer that serves both directions: Append fills it and Flush empties it to
 * the end of the file, while CopyPrefix flushes first and then reads the file back through the
 * same memory. Reads and writes pass explicit offsets, so copying a prefix doesn't disturb where
 * the next append lands. Open must succeed before anything is recorded.
 */
#include "app/ReplayRecorderJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace sb {

ReplayRecorderJournal::~ReplayRecorderJournal() {
    if (fd_ >= 0) ::close(fd_);
}

void ReplayRecorderJournal::Fail(const std::string& what) {
    // Keeps the first failure's text; later ones don't replace it until Open clears it.
    if (error_.empty()) error_ = what + ": " + std::strerror(errno);
}

bool ReplayRecorderJournal::Open(const std::filesystem::path& folder) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    used_ = 0;
    written_ = 0;
    error_.clear();
    std::string pattern = (folder / ".session-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        Fail("cannot create a scratch file in " + folder.string());
        return false;
    }
    // Nobody else needs the name: the open descriptor keeps the file until it is closed.
    ::unlink(name.data());
    if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferBytes);
    return true;
}

bool ReplayRecorderJournal::Flush() {
    size_t done = 0;
    // pwrite may take fewer bytes than asked, so the rest is retried from `done`; the counters
    // move only once everything is written.
    while (done < used_) {
        const ssize_t n =
            ::pwrite(fd_, buffer_.get() + done, used_ - done, static_cast<off_t>(written_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail("cannot write the session's scratch file");
            return false;
        }
        done += static_cast<size_t>(n);
    }
    written_ += used_;
    used_ = 0;
    return true;
}

void ReplayRecorderJournal::Append(std::string_view bytes) {
    if (!Ok()) return;
    while (!bytes.empty()) {
        // With 65530 bytes buffered, a 10-byte append copies 6, flushes the full buffer, then
        // starts the next with 4.
        const size_t n = std::min(bytes.size(), kBufferBytes - used_);
        std::memcpy(buffer_.get() + used_, bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
        if (used_ == kBufferBytes && !Flush()) return;
    }
}

bool ReplayRecorderJournal::CopyPrefix(uint64_t bytes, const std::function<bool(std::string_view)>& out) {
    if (!Ok() || bytes > Size() || !Flush()) return false;
    uint64_t at = 0;
    while (at < bytes) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kBufferBytes, bytes - at));
        const ssize_t n = ::pread(fd_, buffer_.get(), want, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // End of file leaves errno unset, so EIO gives Fail a meaningful reason.
            if (n == 0) errno = EIO;
            Fail("cannot read the session's scratch file");
            return false;
        }
        // A refusal by `out` stops the copy without marking the journal failed.
        if (!out(std::string_view(buffer_.get(), static_cast<size_t>(n)))) return false;
        at += static_cast<uint64_t>(n);
    }
    return true;
}

}  // namespace sb
