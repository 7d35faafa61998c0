// A preferences file the store cannot read this time (too many open files) is not damaged: it stays
// where it is with the player's progress, and a save in that session does not replace it. Something
// that is not a file at all (a named pipe) is refused at once instead of blocking start-up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/prefs/PrefsTestFolder.h"

namespace sb {
namespace {

using testing::PrefsTestFolder;
using testing::ReadBytes;

// Uses up every file descriptor the process may open until destroyed (the limit is lowered first, so
// this takes a few dozen descriptors, not the system's maximum).
class DescriptorsExhausted {
public:
    DescriptorsExhausted() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        int highest = 2;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
            highest = std::max(highest, std::stoi(e.path().filename().string()));
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(highest + 16);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            held_.push_back(fd);
    }
    ~DescriptorsExhausted() {
        for (int fd : held_)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    DescriptorsExhausted(const DescriptorsExhausted&) = delete;
    DescriptorsExhausted& operator=(const DescriptorsExhausted&) = delete;

private:
    rlimit saved_{};
    std::vector<int> held_;
};

TEST(PreferencesUnreadable, AFailedReadKeepsTheFileAndTheProgressInIt) {
    PrefsTestFolder dir;
    {
        PreferencesStore first(dir.Path());
        first.SetInt("COINS", 500);
        ASSERT_TRUE(first.Save());
    }
    const std::string saved = ReadBytes(dir / "prefs.json");

    PreferencesStore store(dir.Path());
    LogCapture log;
    PreferencesStore::OpenResult opened;
    {
        DescriptorsExhausted exhausted;
        opened = store.Open();
    }
    EXPECT_EQ(opened, PreferencesStore::OpenResult::Unreadable);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("Too many open files"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("left untouched"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"}) << "nothing is moved aside";
    EXPECT_EQ(store.GetInt("COINS", 0), 0) << "the session runs on defaults";

    // The session plays on in memory; its exit save does not replace the unread file.
    store.SetInt("COINS", 3);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadBytes(dir / "prefs.json"), saved);

    PreferencesStore next(dir.Path());
    EXPECT_EQ(next.Open(), PreferencesStore::OpenResult::Loaded);
    EXPECT_EQ(next.GetInt("COINS", 0), 500);
}

TEST(PreferencesUnreadable, ANamedPipeIsRefusedWithoutBlocking) {
    PrefsTestFolder dir;
    const auto pipe = dir / "prefs.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // If the open blocks, a writer unblocks it after the timeout so the test ends and fails.
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool timedOut = false;
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        if (cv.wait_for(lock, std::chrono::seconds(5), [&] { return done; })) return;
        timedOut = true;
        lock.unlock();
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    });
    PreferencesStore store(dir.Path());
    LogCapture log;
    const auto opened = store.Open();
    {
        std::lock_guard lock(m);
        done = true;
    }
    cv.notify_all();
    watchdog.join();

    EXPECT_FALSE(timedOut) << "the open blocked on the pipe";
    EXPECT_EQ(opened, PreferencesStore::OpenResult::Damaged);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a regular file"));
    store.SetInt("A", 1);
    EXPECT_TRUE(store.Save());
    PreferencesStore next(dir.Path());
    EXPECT_EQ(next.Open(), PreferencesStore::OpenResult::Loaded);
}

}  // namespace
}  // namespace sb
