/*
 * Feeds PreferencesStore files it cannot use, wholly or in part, and checks the result of Open,
 * the log and the bytes left on disk. A file that is unusable as a whole gives Damaged, an empty
 * store and the original moved to a backup name. A file with single bad entries gives Loaded, the
 * good entries and a copy of the original beside it. Each case writes prefs.json into a fresh
 * folder, starts a LogCapture and only then opens the store, so the captured lines come from the
 * store's work. A fixed clock makes the backup names known in advance.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/core/Log.h"
#include "platform/prefs/PreferencesFile.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/prefs/PrefsTestFolder.h"

namespace sb {
namespace {

using testing::PrefsTestFolder;
using testing::ReadBytes;
using testing::WriteBytes;

// 2024-03-05 14:15:16 local time, so backup names are predictable.
std::time_t FixedTime() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    // Months count from 0, so 2 is March.
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 15;
    t.tm_sec = 16;
    // A negative value lets mktime work out whether daylight saving applies, so the local hour
    // stays 14 in whatever time zone the test runs.
    t.tm_isdst = -1;
    return std::mktime(&t);
}
// Must agree with FixedTime: the suffix is that moment as year, month, day, then hour, minute,
// second. Change one and the other has to follow.
const std::string kBackup = "prefs.json.damaged-20240305-141516";

// Passes FixedTime as the store's clock. Tests that look for kBackup must build their store here,
// since a store made from the path alone would not be given this time.
PreferencesStore MakeStore(const PrefsTestFolder& dir) {
    return PreferencesStore(dir.Path(), FixedTime);
}

// A hostile file nested or repeated far beyond what preferences hold.
std::string DeeplyNested(size_t depth) {
    // Depth 2 gives {"A": [[]]}. The brackets balance, so the text is valid JSON and only its
    // depth can get it refused.
    return "{\"A\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}
// Count 2 gives {"k0":0,"k1":0}. The keys all differ, so the check for repeated keys cannot fire
// in place of the limit on values.
std::string ManyKeys(size_t count) {
    std::string text = "{";
    for (size_t i = 0; i < count; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return text + "}";
}

// Covers files refused as a whole, from broken JSON to valid JSON of the wrong shape or size. One
// bad spot costs all values: in the row with "A" twice, the good "B" is not loaded either.
TEST(PreferencesDamage, DamagedFileIsKeptAsideReportedOnceAndNeverOverwritten) {
    struct Case {
        const char* name;
        std::string bytes;
        // Searched for as a part of the logged line, so a row may give just the start of the
        // message.
        const char* problem;
    };
    // Rows with a NUL byte pass an explicit length, because a plain literal would end at the NUL.
    // In {"A":1} followed by NUL the object takes bytes 1 to 7, hence "byte 8": positions in
    // messages count from 1.
    const Case cases[] = {
        {"empty file", "", "the file is empty"},
        {"not JSON at all", "COINS=100", "not valid JSON (error at byte 1)"},
        {"cut off mid-write", "{\n  \"COINS\": 100,\n  \"WIN", "not valid JSON"},
        {"trailing garbage", "{\"COINS\": 1} x", "not valid JSON"},
        {"binary noise", std::string("\x00\x9f\xff{\x01", 5), "not valid JSON"},
        {"invalid UTF-8 in a string", "{\"A\": \"\xff\"}", "not valid JSON"},
        {"top level is an array", "[1, 2]", "the top level is an array, expected an object"},
        {"top level is a number", "42", "the top level is a number"},
        {"top level is a string", "\"COINS\"", "the top level is a string"},
        {"top level is null", "null", "the top level is null"},
        {"a NUL byte and garbage after the object", std::string("{\"A\":1}\0garbage", 15),
         "not valid JSON (a NUL byte at byte 8)"},
        {"a key twice", "{\"A\": 1, \"B\": 2, \"A\": 3}", "key \"A\" appears more than once"},
        {"a key twice with other types", "{\"A\": \"x\", \"A\": 3}", "key \"A\" appears more than once"},
        {"nested a hundred thousand deep", DeeplyNested(100000), "values nested deeper than 8 levels"},
        {"more keys than preferences hold", ManyKeys(PreferencesFile::kMaxValues + 1),
         "more than 100000 values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsTestFolder dir;
        WriteBytes(dir / "prefs.json", c.bytes);
        PreferencesStore store = MakeStore(dir);
        LogCapture log;
        ASSERT_EQ(store.Open(), PreferencesStore::OpenResult::Damaged);

        // One line has to carry everything: the file's path, the problem and the backup's name.
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(line.find(store.FilePath().string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_NE(line.find(kBackup), std::string::npos) << line;

        // The backup is the folder's only entry, which shows that the file was moved and not
        // copied.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{kBackup});
        EXPECT_EQ(ReadBytes(dir / kBackup), c.bytes);
        EXPECT_TRUE(store.Values().empty());  // nothing half-loaded
        // The caller's default comes back, even in the rows whose bytes mention COINS.
        EXPECT_EQ(store.GetInt("COINS", 100), 100);

        // Playing on and saving writes a fresh file next to the untouched backup.
        store.SetInt("COINS", 5);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadBytes(dir / kBackup), c.bytes);
        // A second store reads from disk alone, so Loaded proves that the save produced a complete
        // file and that the damage is not met again on the next start.
        PreferencesStore reopened = MakeStore(dir);
        EXPECT_EQ(reopened.Open(), PreferencesStore::OpenResult::Loaded);
        EXPECT_EQ(reopened.GetInt("COINS", 0), 5);
    }
}

// Here the JSON itself is sound and only single values do not fit, so Open returns Loaded. The bad
// entries are dropped with one warning, and prefs.json is copied to the backup instead of moved.
TEST(PreferencesDamage, AnEntryPreferencesCannotHoldIsLeftOutAndTheRestLoads) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    // Each file also holds good entries ("WINGS": 3, "NAME": "x") that must survive.
    const Case cases[] = {
        {"boolean value", R"({"VIBRO": true, "WINGS": 3, "NAME": "x"})", "key \"VIBRO\" holds a boolean"},
        {"null value", R"({"A": null, "WINGS": 3, "NAME": "x"})", "key \"A\" holds null"},
        {"nested object", R"({"A": {"b": 1}, "WINGS": 3, "NAME": "x"})", "key \"A\" holds an object"},
        {"array value", R"({"A": [1], "WINGS": 3, "NAME": "x"})", "key \"A\" holds an array"},
        {"fraction", R"({"AUDIO_OFFSET_MS": 40.5, "WINGS": 3, "NAME": "x"})",
         "key \"AUDIO_OFFSET_MS\" holds 40.5, not a 32-bit integer"},
        {"exponent", R"({"COINS": 1e3, "WINGS": 3, "NAME": "x"})", "not a 32-bit integer"},
        {"one above the 32-bit range", R"({"COINS": 2147483648, "WINGS": 3, "NAME": "x"})",
         "holds 2147483648, outside the 32-bit range"},
        {"one below the 32-bit range", R"({"COINS": -2147483649, "WINGS": 3, "NAME": "x"})",
         "outside the 32-bit range"},
        {"beyond 64 bits", R"({"COINS": 18446744073709551616, "WINGS": 3, "NAME": "x"})",
         "not a 32-bit integer"},
        {"two bad entries", R"({"WINGS": 3, "B": false, "NAME": "x", "C": 0.25})", "left out 2 entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsTestFolder dir;
        WriteBytes(dir / "prefs.json", c.bytes);
        PreferencesStore store = MakeStore(dir);
        LogCapture log;
        ASSERT_EQ(store.Open(), PreferencesStore::OpenResult::Loaded);
        EXPECT_EQ(store.GetInt("WINGS", 0), 3);
        EXPECT_EQ(store.GetString("NAME", ""), "x");
        // WINGS and NAME alone; this would catch a bad entry kept under some converted value.
        EXPECT_EQ(store.Values().size(), 2u) << "only the entries preferences can hold";

        // The row with two bad entries also gets a single line, which gives their number.
        ASSERT_EQ(log.Lines().size(), 1u) << "said once";
        const std::string& line = log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_NE(line.find(kBackup), std::string::npos) << line;
        // The file stays in place, and a copy of it as it was is kept: saving would drop the entries.
        EXPECT_EQ(ReadBytes(dir / "prefs.json"), c.bytes);
        EXPECT_EQ(ReadBytes(dir / kBackup), c.bytes);

        store.SetInt("COINS", 5);
        ASSERT_TRUE(store.Save());
        // The save rewrites prefs.json without the entries left out, so from here on the backup is
        // the one place that still has them.
        EXPECT_EQ(ReadBytes(dir / kBackup), c.bytes);
        PreferencesStore reopened = MakeStore(dir);
        // Started after the save, so it sees only what the reopening logs.
        LogCapture quiet;
        EXPECT_EQ(reopened.Open(), PreferencesStore::OpenResult::Loaded);
        EXPECT_EQ(reopened.GetInt("WINGS", 0), 3);
        EXPECT_EQ(reopened.GetInt("COINS", 0), 5);
        EXPECT_TRUE(quiet.Lines().empty()) << "the saved file holds only good entries";
    }
}

TEST(PreferencesDamage, UnusableFileKindsAreKeptAsideToo) {
    {
        SCOPED_TRACE("a folder where the file should be");
        PrefsTestFolder dir;
        // A folder with something in it, so the check below can show that its contents move along
        // with it.
        std::filesystem::create_directory(dir / "prefs.json");
        WriteBytes(dir / "prefs.json" / "inside", "x");
        PreferencesStore store = MakeStore(dir);
        LogCapture log;
        ASSERT_EQ(store.Open(), PreferencesStore::OpenResult::Damaged);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a regular file"));
        EXPECT_EQ(ReadBytes(dir / kBackup / "inside"), "x");
        // Saving works because the move has freed the name prefs.json.
        store.SetInt("A", 1);
        EXPECT_TRUE(store.Save());
    }
    {
        SCOPED_TRACE("far larger than preferences can be");
        PrefsTestFolder dir;
        const auto path = dir / "prefs.json";
        WriteBytes(path, "{}");
        // One byte over the limit. The content begins as valid JSON, and the expected message
        // names the size, not the syntax.
        std::filesystem::resize_file(path, PreferencesStore::kMaxFileBytes + 1);  // sparse, cheap
        PreferencesStore store = MakeStore(dir);
        LogCapture log;
        ASSERT_EQ(store.Open(), PreferencesStore::OpenResult::Damaged);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "more than preferences can be"));
        // Compares sizes, which avoids reading the whole large file into memory.
        EXPECT_EQ(std::filesystem::file_size(dir / kBackup), PreferencesStore::kMaxFileBytes + 1);
    }
}

// The plain name and "-1" are both taken, so the number is counted up to "-2". The text "third" is
// not JSON, which is what triggers the backup.
TEST(PreferencesDamage, ExistingBackupsAreNeverReplaced) {
    PrefsTestFolder dir;
    WriteBytes(dir / kBackup, "first");
    WriteBytes(dir / (kBackup + "-1"), "second");
    WriteBytes(dir / "prefs.json", "third");
    PreferencesStore store = MakeStore(dir);
    LogCapture log;
    ASSERT_EQ(store.Open(), PreferencesStore::OpenResult::Damaged);
    EXPECT_TRUE(log.Contains(LogLevel::Error, kBackup + "-2"));
    EXPECT_EQ(ReadBytes(dir / kBackup), "first");
    EXPECT_EQ(ReadBytes(dir / (kBackup + "-1")), "second");
    EXPECT_EQ(ReadBytes(dir / (kBackup + "-2")), "third");
}

// While the damaged file cannot be moved, Save has to fail, because writing would destroy the only
// copy. The store stays usable in memory and keeps the value for a later save.
TEST(PreferencesDamage, FileThatCannotBeMovedAsideIsLeftAloneAndNotOverwritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
    PrefsTestFolder dir;
    WriteBytes(dir / "prefs.json", "{broken");
    PreferencesStore store = MakeStore(dir);
    // Without write permission on the folder, nothing in it can be renamed or created, yet the
    // file can still be read. It comes after WriteBytes, which needs to create the file. If an
    // assertion ends the test early, the destructor of PrefsTestFolder restores the permission.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
    LogCapture log;
    ASSERT_EQ(store.Open(), PreferencesStore::OpenResult::Damaged);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "left untouched"));
    store.SetInt("A", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not overwritten"));
    EXPECT_EQ(ReadBytes(dir / "prefs.json"), "{broken");

    // Once the folder is writable again, the next save keeps the damaged file and then writes.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0700), 0);
    // This Save still has to move the old file aside before writing. The value set before the
    // failed save is kept, so no new SetInt is needed.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(dir / kBackup), "{broken");
    // Names sorts its result, and a name comes before longer ones that begin with it.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"prefs.json", kBackup}));
}

}  // namespace
}  // namespace sb
