#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/prefs/PrefsTestFolder.h"

namespace sb {
namespace {

using testing::PrefsTestFolder;
using testing::ReadBytes;
using testing::WriteBytes;

// Lowers the process's file-size limit while alive, the way a full disk makes writes fail (and works
// for root too). SIGXFSZ is ignored so the write reports EFBIG instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(PreferencesSaveFailure, WriteFailureKeepsTheOldFileAndTheUnsavedValues) {
    PrefsTestFolder dir;
    PreferencesStore store(dir.Path());
    store.SetInt("COINS", 100);
    ASSERT_TRUE(store.Save());
    const std::string before = ReadBytes(store.FilePath());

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
    PreferencesStore reopened(dir.Path());
    ASSERT_EQ(reopened.Open(), PreferencesStore::OpenResult::Loaded);
    EXPECT_EQ(reopened.GetString("BIG", "").size(), 4096u);
}

TEST(PreferencesSaveFailure, UnusableDataFolderIsReportedAndSaveFails) {
    PrefsTestFolder dir;
    WriteBytes(dir / "file", "not a folder");
    LogCapture log;
    PreferencesStore store(dir / "file" / "skybeat");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "exists and is not a folder"));
    EXPECT_EQ(store.Open(), PreferencesStore::OpenResult::NoFile);
    store.SetInt("A", 1);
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
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
    store.SetInt("A", 2);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot create a temporary file"));
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0700), 0);
    PreferencesStore reopened(dir.Path());
    ASSERT_EQ(reopened.Open(), PreferencesStore::OpenResult::Loaded);
    EXPECT_EQ(reopened.GetInt("A", 0), 1);
}

}  // namespace
}  // namespace sb
