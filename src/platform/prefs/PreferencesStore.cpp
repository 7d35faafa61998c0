/*
 * Keeps an in-memory map of preferences and moves it to and from one JSON file. Open() resets the
 * map and the flags, reads and parses the file, and sorts each failure into damaged (moved aside)
 * or unreadable (left where it is). Setters and deleters change only the map and raise dirty_;
 * Save() serializes the map, replaces the file and lowers dirty_ once the write has succeeded.
 * damagedFileInPlace_ and fileUnread_ carry what Open() found over to Save(), which checks both
 * before it writes. Open() has to come before the first Save(), because the constructor prepares
 * the folder but loads nothing.
 */
#include "platform/prefs/PreferencesStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/core/Log.h"
#include "platform/prefs/AtomicFileWriter.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/FileBackup.h"
#include "platform/prefs/PreferencesFile.h"

namespace sb {
namespace {

constexpr mode_t kFileMode = 0600;

// Damaged: what is there cannot be preferences (not a regular file, far too large). Unreadable: the read
// itself failed (too many open files, no memory, an I/O error, no permission), which says nothing about
// the file's contents.
enum class ReadStatus { Ok, Missing, Damaged, Unreadable };

// Reads the whole file; on failure `problem` says why in words fit for the log.
ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string& problem) {
    // Non-blocking, so a named pipe or a device in the file's place cannot hang the open; its type is
    // checked before anything is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // Only ENOENT shows that there is no file, which leaves Save() free to create one. Any
        // other failure, such as EACCES, may hide good progress, so it comes back as Unreadable
        // and Save() refuses to write.
        if (errno == ENOENT) return ReadStatus::Missing;
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return ReadStatus::Unreadable;
    }
    struct stat st {};
    ReadStatus status = ReadStatus::Ok;
    // The open descriptor is inspected, not the path, so the type and size belong to the very file
    // that is read below even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        problem = std::string("cannot be inspected (") + std::strerror(errno) + ")";
        status = ReadStatus::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        problem = "is not a regular file";
        status = ReadStatus::Damaged;
    } else if (static_cast<std::uintmax_t>(st.st_size) > PreferencesStore::kMaxFileBytes) {
        problem = "is " + std::to_string(st.st_size) + " bytes, more than preferences can be";
        status = ReadStatus::Damaged;
    } else {
        out.clear();
        // The size is only a hint for the allocation. The loop reads until read() returns 0, so a
        // file that shrinks or grows after fstat() is still taken to its real end.
        out.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                // A signal arrived before any byte was transferred, so nothing is lost by asking
                // again.
                if (errno == EINTR) continue;
                problem = std::string("cannot be read (") + std::strerror(errno) + ")";
                status = ReadStatus::Unreadable;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
            // Repeats the limit because the file can grow after fstat(). Exactly 67108864 bytes
            // still pass; `out` can exceed that by at most one 16384-byte buffer before the loop
            // stops.
            if (out.size() > PreferencesStore::kMaxFileBytes) {
                problem = "grew beyond the size preferences can be while being read";
                status = ReadStatus::Damaged;
                break;
            }
        }
    }
    ::close(fd);
    // With any status but Ok, `out` may hold just the first part of the file and must not be
    // parsed.
    return status;
}

}  // namespace

// Members are initialized in the order they are declared, so directory_ has to stay declared ahead
// of filePath_, which is built from it. An empty clock is replaced by the system time, so
// BackupBaseName() can call clock_ without a test.
PreferencesStore::PreferencesStore(std::filesystem::path dataDirectory, WallClock clock)
    : directory_(std::move(dataDirectory)),
      filePath_(directory_ / kFileName),
      clock_(clock ? std::move(clock) : WallClock([] { return std::time(nullptr); })) {
    directoryError_ = DataDirectory::Ensure(directory_);
    if (!directoryError_.empty()) {
        Log::Error("Preferences: data folder " + directory_.string() + " is not usable: " + directoryError_);
    }
}

PreferencesStore::OpenResult PreferencesStore::Open() {
    // Everything from an earlier Open() goes first, unsaved changes included, because several
    // paths below return early. A fileUnread_ left raised, for example, would keep Save() refusing
    // after the file had become readable.
    values_.clear();
    typeWarnings_.clear();
    dirty_ = false;
    damagedFileInPlace_ = false;
    fileUnread_ = false;

    if (!directoryError_.empty()) {
        // Already reported when the store was made; without a folder there is no file to read.
        directoryError_ = DataDirectory::Ensure(directory_);
        // NoFile also stands for a folder that cannot be used. directoryError_ stays set, which
        // makes Save() try the folder again.
        if (!directoryError_.empty()) return OpenResult::NoFile;
    }
    if (const int removed = AtomicFileWriter::RemoveLeftovers(filePath_); removed > 0) {
        Log::Info("Preferences: removed " + std::to_string(removed) +
                  " temporary file(s) left by an interrupted save in " + directory_.string());
    }
    std::string text;
    std::string problem;
    // Starts as Unreadable because an allocation failure leaves ReadWholeFile() before the
    // assignment; the switch then protects the file instead of treating it as read.
    ReadStatus status = ReadStatus::Unreadable;
    try {
        status = ReadWholeFile(filePath_, text, problem);
    } catch (const std::bad_alloc&) {
        problem = "cannot be read (out of memory)";
    }
    switch (status) {
        case ReadStatus::Missing:
            return OpenResult::NoFile;
        case ReadStatus::Damaged:
            return HandleDamage(problem);
        case ReadStatus::Unreadable:
            fileUnread_ = true;
            Log::Error("Preferences file " + filePath_.string() + " " + problem +
                       "; it is left untouched and will not be overwritten this session, which starts "
                       "from defaults");
            return OpenResult::Unreadable;
        case ReadStatus::Ok:
            break;
    }
    PreferencesFile::ParseResult parsed = PreferencesFile::Parse(text);
    // A syntax error rejects the file as a whole. values_ is still empty at this point, which is
    // what makes the session start from defaults.
    if (!parsed.error.empty()) return HandleDamage("is damaged: " + parsed.error);
    values_ = std::move(parsed.values);
    // dirty_ stays false even when entries were dropped, so the file keeps them until a real
    // change is saved.
    if (!parsed.dropped.empty()) KeepDroppedEntries(text, parsed.dropped);
    return OpenResult::Loaded;
}

// Copies the bytes already in memory, so the backup matches what was parsed, and leaves the
// original in place. A failed copy only changes the wording of the warning; the load still counts
// as Loaded.
void PreferencesStore::KeepDroppedEntries(std::string_view text, const std::vector<std::string>& dropped) {
    std::string list;
    for (const std::string& d : dropped)
        list += (list.empty() ? "" : "; ") + d;
    const FileBackup::Result kept = FileBackup::CopyAside(text, BackupBaseName());
    Log::Warning(
        "Preferences file " + filePath_.string() + ": left out " + std::to_string(dropped.size()) +
        (dropped.size() == 1 ? " entry" : " entries") + " it cannot hold (" + list + "); the rest is loaded" +
        (kept.error.empty() ? ", and the file as it was is kept as " + kept.keptAs.string()
                            : " (a copy of the file as it was could not be kept: " + kept.error + ")"));
}

// `problem` has to read on from the file name, as in "is not a regular file". The result is
// Damaged whether or not the move worked; damagedFileInPlace_ alone records a failed move, and
// Save() then tries it again.
PreferencesStore::OpenResult PreferencesStore::HandleDamage(const std::string& problem) {
    const FileBackup::Result kept = FileBackup::MoveAside(filePath_, BackupBaseName());
    if (kept.error.empty()) {
        Log::Error("Preferences file " + filePath_.string() + " " + problem + "; kept it as " +
                   kept.keptAs.string() + " and started from defaults");
    } else {
        damagedFileInPlace_ = true;
        Log::Error("Preferences file " + filePath_.string() + " " + problem +
                   "; it could not be moved aside (" + kept.error +
                   ") so it is left untouched and will not be overwritten; started from defaults");
    }
    return OpenResult::Damaged;
}

std::filesystem::path PreferencesStore::BackupBaseName() const {
    const std::time_t now = clock_();
    std::tm local{};
    char stamp[32] = "unknown-time";
    // If the conversion fails, the text set above stays and the backup still gets a name. With a
    // four-digit year the stamp takes 15 characters and a NUL, which fits the buffer.
    if (::localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = filePath_;
    // += appends to the file name itself; /= would add a path component and point inside a folder
    // called prefs.json.
    base += std::string(kBackupInfix) + stamp;
    return base;
}

// Runs from const getters, hence the mutable set. A key stays in it until the next Open(), so a
// key that is corrected and later mismatched again gives no second warning.
void PreferencesStore::WarnTypeOnce(std::string_view key, Expected expected) const {
    if (typeWarnings_.find(key) != typeWarnings_.end()) return;
    typeWarnings_.emplace(key);
    // A value is either an integer or a string, so the wanted kind also tells which kind is held.
    const bool wantedInt = expected == Expected::Int;
    Log::Warning("Preferences: key \"" + std::string(key) + "\" holds " +
                 (wantedInt ? "a string" : "an integer") + " but was read as " +
                 (wantedInt ? "an integer" : "a string") + "; the default is used");
}

bool PreferencesStore::CheckText(std::string_view what, std::string_view text) const {
    if (PreferencesFile::IsValidUtf8(text)) return true;
    Log::Error("Preferences: refused a " + std::string(what) + " that is not valid UTF-8");
    return false;
}

// Nothing is converted: a key holding the string "12" gives the default, not 12. The default is
// not stored either, so a read cannot make the store dirty.
std::int32_t PreferencesStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    WarnTypeOnce(key, Expected::Int);
    return defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    WarnTypeOnce(key, Expected::String);
    return std::string(defaultValue);
}

// dirty_ rises only on a real change. Setting 5 over 5 returns early and causes no write, while
// setting 5 over the string "5" finds no integer, replaces the value and marks the store dirty.
bool PreferencesStore::SetInt(std::string_view key, std::int32_t value) {
    if (!CheckText("key", key)) return false;
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (const auto* i = std::get_if<std::int32_t>(&it->second); i && *i == value) {
        return true;
    } else {
        it->second = value;
    }
    dirty_ = true;
    return true;
}

bool PreferencesStore::SetString(std::string_view key, std::string_view value) {
    // Both texts are checked before the map is touched, so a refused value leaves the old entry as
    // it was.
    if (!CheckText("key", key) || !CheckText("string value", value)) return false;
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else if (auto* s = std::get_if<std::string>(&it->second)) {
        if (*s == value) return true;
        s->assign(value);
    } else {
        it->second = std::string(value);
    }
    dirty_ = true;
    return true;
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferencesStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    // Removing an absent key changes nothing and must not cause a write.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferencesStore::DeleteAll() {
    if (values_.empty()) return;
    // The file itself stays; the next Save() writes out the empty map.
    values_.clear();
    dirty_ = true;
}

bool PreferencesStore::Save() {
    if (!dirty_) return true;
    // The file on disk holds progress this session never saw (Open already said so): keep it.
    if (fileUnread_) return false;
    if (!directoryError_.empty()) {
        // The folder may have appeared since (a removable drive, a fixed permission).
        directoryError_ = DataDirectory::Ensure(directory_);
        if (!directoryError_.empty()) {
            Log::Error("Preferences not saved: data folder " + directory_.string() +
                       " is not usable: " + directoryError_);
            return false;
        }
    }
    std::string error;
    // The text is made before any file is moved, so a failure here leaves the disk as it was.
    const std::string text = PreferencesFile::Serialize(values_, error);
    if (!error.empty()) {
        Log::Error("Preferences not saved to " + filePath_.string() + ": " + error);
        return false;
    }
    if (damagedFileInPlace_) {
        const FileBackup::Result kept = FileBackup::MoveAside(filePath_, BackupBaseName());
        if (kept.missing) {
            // Someone removed the damaged file in the meantime; there is nothing left to keep.
        } else if (!kept.error.empty()) {
            Log::Error("Preferences not saved: the damaged file " + filePath_.string() +
                       " still cannot be moved aside (" + kept.error + ") and is not overwritten");
            return false;
        } else {
            Log::Info("Preferences: kept the damaged file as " + kept.keptAs.string());
        }
        // The name is free now, whatever the write below does. Were the flag left raised, the next
        // Save() would move a good file aside as damaged.
        damagedFileInPlace_ = false;
    }
    error = AtomicFileWriter::Write(filePath_, text, kFileMode);
    if (!error.empty()) {
        Log::Error("Preferences not saved to " + filePath_.string() + ": " + error +
                   "; the previous file is kept");
        return false;
    }
    // Reached only after a successful write; the failing returns above leave dirty_ raised, so a
    // later Save() tries again.
    dirty_ = false;
    return true;
}

}  // namespace sb
