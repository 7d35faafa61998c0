/*
 * Writes a file by filling a temporary one beside it and renaming that over the target, and clears
 * away temporary files that an interrupted run left. Write is a one-piece case of WriteWith, which
 * does the work in a strict order: create, set the mode, write, flush, close, rename, flush the
 * folder. Errors come back as text built by Describe, with an empty string meaning success.
 */
#include "platform/prefs/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace sb {
namespace {

std::string Describe(const char* step, const std::filesystem::path& path, int err) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(err);
}

// Loops because write may take only part of the data; each round drops the bytes already taken. A
// call interrupted by a signal is repeated, and another error is handed back through err.
bool WriteAll(int fd, std::string_view data, int& err) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    auto folder = target.parent_path();
    // A bare file name has no parent path, so its folder is the current one.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

std::string AtomicFileWriter::Write(const std::filesystem::path& target, std::string_view contents,
                                    mode_t mode) {
    return WriteWith(target, mode, [contents](const Sink& sink) { return sink(contents); });
}

std::string AtomicFileWriter::WriteWith(const std::filesystem::path& target, mode_t mode,
                                        const Producer& produce) {
    const std::filesystem::path folder = FolderOf(target);
    // Same folder as the target, because rename cannot cross file systems.
    std::string pattern = (folder / target.filename()).string();
    pattern.append(kTempInfix).append("XXXXXX");
    // mkostemp overwrites the X's in place, so it needs a writable buffer ending in NUL.
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');

    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) return Describe("cannot create a temporary file in", folder, errno);
    const std::filesystem::path tempPath(tempName.data());

    // The message argument is built before the body runs, so close and unlink cannot disturb the
    // errno it describes.
    auto abandon = [&](std::string why) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        return why;
    };
    // mkostemp's mode is filtered by the umask; set the exact bits asked for.
    if (::fchmod(fd, mode) != 0) return abandon(Describe("cannot set the mode of", tempPath, errno));
    int err = 0;
    // After the first write error the sink refuses further pieces, even if the producer ignores
    // its false.
    const bool made = produce([&](std::string_view piece) { return err == 0 && WriteAll(fd, piece, err); });
    // Checked before made, so a write error is reported as itself and not as the producer's
    // refusal.
    if (err != 0) return abandon(Describe("cannot write", tempPath, err));
    if (!made) return abandon("the file could not be made");
    // Flushed before the rename, or a power cut could leave the new name on incomplete contents.
    if (::fsync(fd) != 0) return abandon(Describe("cannot flush", tempPath, errno));
    // From here on abandon is unusable, since it would close fd a second time.
    if (::close(fd) != 0) {
        const int closeErr = errno;
        ::unlink(tempPath.c_str());
        return Describe("cannot close", tempPath, closeErr);
    }
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        const int renameErr = errno;
        ::unlink(tempPath.c_str());
        return Describe("cannot rename the temporary file over", target, renameErr);
    }
    // The new contents are in place; flushing the folder makes the rename itself survive a power cut.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return Describe("cannot open the folder to flush it:", folder, errno);
    const int syncResult = ::fsync(dirFd);
    const int syncErr = errno;
    ::close(dirFd);
    if (syncResult != 0) return Describe("cannot flush the folder", folder, syncErr);
    return {};
}

// Must not run during a Write to the same target: a temporary file in use matches too. For
// "prefs.json" the prefix "prefs.json.tmp-" has 15 characters, so only names of 21 match. A folder
// that cannot be read ends the loop early, without an error.
int AtomicFileWriter::RemoveLeftovers(const std::filesystem::path& target) {
    const std::string prefix = target.filename().string() + std::string(kTempInfix);
    std::error_code ec;
    std::filesystem::directory_iterator it(FolderOf(target), ec);
    int removed = 0;
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // mkostemp appends exactly six characters to the prefix.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code removeError;
            if (std::filesystem::remove(it->path(), removeError)) ++removed;
        }
    }
    return removed;
}

}  // namespace sb
