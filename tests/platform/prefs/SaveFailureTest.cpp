/*
 * Makes a PreferencesStore fail to save in three ways: a cap on file size, a folder path that runs
 * through a regular file, and a folder without write permission. After each failure the tests look
 * at what Save returned, what was logged and what is still on disk. Values set before a failed
 * save stay in the store's memory, so where the obstacle is temporary a later Save can write them.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/prefs/PrefsTestFolder.h"
#include "support/FileSizeLimit.h"

namespace sb {
namespace {

using test::FileSizeLimit;
using testing::PrefsTestFolder;
using testing::ReadBytes;
using testing::WriteBytes;

TEST(PreferencesSaveFailure, WriteFailureKeepsTheOldFileAndTheUnsavedValues) {
    PrefsTestFolder dir;
    PreferencesStore store(dir.Path());
    store.SetInt("COINS", 100);
    ASSERT_TRUE(store.Save());
    const std::string before = ReadBytes(store.FilePath());

    // The value alone is 4096 characters, four times the 1024 limit below, so this save cannot fit
    // whatever else the file holds.
    store.SetString("BIG", std::string(4096, 'x'));
    LogCapture log;
    {
        FileSizeLimit limit(1024);
        EXPECT_FALSE(store.Save());
    }
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences not saved to " + store.FilePath().string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write"));
    EXPECT_EQ(ReadBytes(store.FilePath()), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});  // no temporary file left
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_TRUE(store.HasKey("BIG"));

    // Space comes back: the next save writes everything.
    ASSERT_TRUE(store.Save());
    // A second store has only the file to go by, so finding BIG here proves it reached the disk
    // and not just the first store's memory.
    PreferencesStore reopened(dir.Path());
    ASSERT_EQ(reopened.Open(), PreferencesStore::OpenResult::Loaded);
    EXPECT_EQ(reopened.GetString("BIG", "").size(), 4096u);
}

// The game saves at every coin and purchase: a disk that stays full says so at the first failed save,
// not at each, and says when saving works again; the file on disk stays the last good one throughout.
TEST(PreferencesSaveFailure, AFullDiskIsReportedOnceUntilASaveSucceeds) {
    PrefsTestFolder dir;
    PreferencesStore store(dir.Path());
    store.SetInt("COINS", 100);
    ASSERT_TRUE(store.Save());
    const std::string before = ReadBytes(store.FilePath());
    LogCapture log;
    {
        // COINS and a three-digit value already take 8 characters, so any punctuation around them
        // goes past this limit.
        FileSizeLimit limit(8);
        // A new value each round gives every Save a change to write: five failed saves, one error
        // logged.
        for (int32_t coins = 101; coins <= 105; ++coins) {
            store.SetInt("COINS", coins);
            EXPECT_FALSE(store.Save());
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(ReadBytes(store.FilePath()), before);

    // Memory still holds 105, the last value set, and this success is what lets a later failure be
    // logged again.
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "saved to " + store.FilePath().string() + " again"));
    const std::string after = ReadBytes(store.FilePath());
    {
        FileSizeLimit limit(8);
        store.SetInt("COINS", 106);
        EXPECT_FALSE(store.Save());
    }
    // The log was not cleared in between, so the count is one from the first run of failures plus
    // one from this save.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "a new failure after a good save is said again";
    EXPECT_EQ(ReadBytes(store.FilePath()), after);
}

TEST(PreferencesSaveFailure, UnusableDataFolderIsReportedAndSaveFails) {
    PrefsTestFolder dir;
    WriteBytes(dir / "file", "not a folder");
    // The capture has to exist before the store, because the first error checked is logged while
    // the store is being constructed.
    LogCapture log;
    PreferencesStore store(dir / "file" / "skybeat");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "exists and is not a folder"));
    EXPECT_EQ(store.Open(), PreferencesStore::OpenResult::NoFile);
    store.SetInt("A", 1);
    // Drops the messages from construction and Open, so the next check can only be met by Save.
    log.Clear();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences not saved"));
    EXPECT_EQ(ReadBytes(dir / "file"), "not a folder");
}

TEST(PreferencesSaveFailure, ReadOnlyFolderFailsTheSaveAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
    PrefsTestFolder dir;
    PreferencesStore store(dir.Path());
    store.SetInt("A", 1);
    ASSERT_TRUE(store.Save());
    // 0500 leaves read and search but no write: the old file can still be read, but no new entry
    // can be created beside it.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
    store.SetInt("A", 2);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot create a temporary file"));
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0700), 0);
    PreferencesStore reopened(dir.Path());
    ASSERT_EQ(reopened.Open(), PreferencesStore::OpenResult::Loaded);
    // The 2 lived only in the first store's memory, so the file still gives 1.
    EXPECT_EQ(reopened.GetInt("A", 0), 1);
}

}  // namespace
}  // namespace sb
