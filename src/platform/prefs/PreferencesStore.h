// The player's persistent key-value store: 32-bit integers and strings by key, held in memory and
// written to <data folder>/prefs.json on Save(), atomically and owner-only (mode 0600).
//
// Reading and writing never touch the disk; only Open() and Save() do. A damaged file (one that was read
// whole and is not preferences, or something that is not a regular file, or far too large) is never
// overwritten: Open() moves it aside as prefs.json.damaged-<yyyyMMdd-HHmmss> (a counter is added when
// that name is taken), logs one error line and starts from defaults. A file that could not be read (too
// many open files, no memory, an I/O error) is not damaged: it stays where it is, Open() logs one error
// line and the session runs on defaults in memory, and Save() refuses to replace it (the next Open()
// reads it again). A failed Save() logs an error, keeps the previous file and returns false; the unsaved
// values stay in memory for the next attempt.
//
// Nothing is written implicitly, not even on destruction (a store abandoned on an error path must not
// overwrite good data). A clean exit saves: the program calls Save() when it quits, and the game may call
// it at moments that matter (a purchase, the end of a run). HasUnsavedChanges() tells whether it must.
//
// Main thread only; one process owns a data folder at a time.
#pragma once
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PreferenceValue.h"

namespace sb {

class PreferencesStore {
public:
    static constexpr std::string_view kFileName = "prefs.json";
    static constexpr std::string_view kBackupInfix = ".damaged-";
    // Files larger than this are not preferences written by the game; they are treated as damaged.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

    // Wall-clock time used to name backups of damaged files; the system clock by default.
    using WallClock = std::function<std::time_t()>;

    enum class OpenResult {
        NoFile,      // no prefs.json yet: the store is empty
        Loaded,      // prefs.json was read whole
        Damaged,     // prefs.json could not be used: it was kept aside (or, failing that, left untouched)
        Unreadable,  // prefs.json could not be read this time: left untouched, and Save() keeps it
    };

    // Creates the data folder (mode 0700) when it is missing; a failure is logged and makes Save() fail.
    explicit PreferencesStore(std::filesystem::path dataDirectory, WallClock clock = {});

    // Replaces everything in memory with the contents of prefs.json. Also removes temporary files left
    // by a save that was interrupted by a crash.
    OpenResult Open();

    // A key holding the other type reads as the default, with one warning per key.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    // Keys and strings must be valid UTF-8 (the file is JSON); anything else is refused with an error
    // and returns false. Setting a key that holds the other type replaces it.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the whole store when anything changed since the last successful save; true when the file
    // on disk now holds what is in memory.
    bool Save();
    bool HasUnsavedChanges() const { return dirty_; }

    const std::filesystem::path& FilePath() const { return filePath_; }
    const PreferenceMap& Values() const { return values_; }

private:
    enum class Expected { Int, String };
    void WarnTypeOnce(std::string_view key, Expected expected) const;
    bool CheckText(std::string_view what, std::string_view text) const;
    OpenResult HandleDamage(const std::string& problem);
    // Entries of a kind preferences cannot hold were left out of a file that loaded: says so once and
    // keeps a copy of the file as it was beside it (the next save would otherwise lose them unseen).
    void KeepDroppedEntries(std::string_view text, const std::vector<std::string>& dropped);
    std::filesystem::path BackupBaseName() const;

    std::filesystem::path directory_;
    std::filesystem::path filePath_;
    WallClock clock_;
    std::string directoryError_;
    PreferenceMap values_;
    bool dirty_ = false;
    // Open() found a damaged file but could not move it aside; Save() must not replace it.
    bool damagedFileInPlace_ = false;
    // Open() could not read the file; Save() must not replace progress it never saw.
    bool fileUnread_ = false;
    mutable std::set<std::string, std::less<>> typeWarnings_;
};

}  // namespace sb
