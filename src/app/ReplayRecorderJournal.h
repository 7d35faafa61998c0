// What a session records that grows with its length (the input stream, the window's frame steps), kept
// on disk instead of in memory: an append-only scratch file in the replays folder, unlinked as soon as
// it is open (so a crash leaves nothing behind and nothing there looks like a replay), written through
// one fixed buffer, and read back from its start in buffer-sized pieces when a replay is saved. Appending
// never allocates. A failed write or read marks the journal failed with one line; it records nothing more.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sb {

class ReplayRecorderJournal {
public:
    static constexpr size_t kBufferBytes = 64 * 1024;

    ReplayRecorderJournal() = default;
    ~ReplayRecorderJournal();
    ReplayRecorderJournal(const ReplayRecorderJournal&) = delete;
    ReplayRecorderJournal& operator=(const ReplayRecorderJournal&) = delete;

    // Opens a fresh scratch file in `folder` (which must exist). False with Error() set.
    bool Open(const std::filesystem::path& folder);
    bool Ok() const { return fd_ >= 0 && error_.empty(); }
    const std::string& Error() const { return error_; }

    void Append(std::string_view bytes);
    // Bytes appended so far.
    uint64_t Size() const { return written_ + used_; }
    // Hands the first `bytes` bytes (at most Size()) to `out` in pieces of at most kBufferBytes, in
    // order. False when the journal failed, a read failed or `out` refused a piece.
    bool CopyPrefix(uint64_t bytes, const std::function<bool(std::string_view)>& out);

private:
    bool Flush();
    void Fail(const std::string& what);

    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;       // bytes in the buffer, not yet in the file
    uint64_t written_ = 0;  // bytes in the file
    std::string error_;
};

}  // namespace sb
