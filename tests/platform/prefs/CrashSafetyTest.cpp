// A writer process is killed with SIGKILL at random moments while it saves over and over; after every
// kill the file must load whole and hold one complete state the writer saved, never a mix of two.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>

#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/prefs/PrefsTestFolder.h"

namespace sb {
namespace {

using testing::PrefsTestFolder;

// Everything in a saved state follows from its counter, and the states differ in size and in the
// number of keys, so a file mixing two of them cannot pass the check.
std::string Payload(std::int32_t n) {
    const std::size_t length = 64 + static_cast<std::size_t>(n % 97) * 97;
    std::string s(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        s[i] = static_cast<char>('a' + (n + i) % 26);
    return s;
}
std::int32_t ExtraKeys(std::int32_t n) {
    return n % 23;
}
std::int32_t Check(std::int32_t n) {
    return n * 7 + 3;
}

void WriteState(PreferencesStore& store, std::int32_t n) {
    store.SetInt("counter", n);
    store.SetString("payload", Payload(n));
    for (std::int32_t i = 0; i < 23; ++i) {
        const std::string key = "extra_" + std::to_string(i);
        if (i < ExtraKeys(n)) {
            store.SetInt(key, n ^ i);
        } else {
            store.DeleteKey(key);
        }
    }
    store.SetInt("check", Check(n));
}

// Empty when the store holds exactly the state of its counter.
std::string Inconsistency(const PreferencesStore& store) {
    const std::int32_t n = store.GetInt("counter", -1);
    if (n < 1) return "no counter";
    if (store.GetInt("check", 0) != Check(n)) return "check does not match counter " + std::to_string(n);
    if (store.GetString("payload", "") != Payload(n))
        return "payload does not match counter " + std::to_string(n);
    for (std::int32_t i = 0; i < 23; ++i) {
        const std::string key = "extra_" + std::to_string(i);
        const bool expected = i < ExtraKeys(n);
        if (store.HasKey(key) != expected || (expected && store.GetInt(key, 0) != (n ^ i))) {
            return key + " does not match counter " + std::to_string(n);
        }
    }
    if (store.Values().size() != 3u + static_cast<std::size_t>(ExtraKeys(n))) return "unexpected keys";
    return {};
}

[[noreturn]] void RunWriter(const std::filesystem::path& dir) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    Log::SetSink([](LogLevel, std::string_view) {});
    PreferencesStore store(dir);
    store.Open();
    std::int32_t n = store.GetInt("counter", 0);
    // Bounded in case the parent never comes to kill it.
    for (int round = 0; round < 100000; ++round) {
        WriteState(store, ++n);
        if (!store.Save()) ::_exit(3);
    }
    ::_exit(0);
}

TEST(PreferencesCrashSafety, KilledWhileSavingLeavesTheOldOrTheNewStateWhole) {
    PrefsTestFolder dir;
    LogCapture log;  // the parent's own opens must report nothing but removed temporary files
    std::mt19937 random(20240305);
    std::uniform_int_distribution<int> delayMicros(0, 5000);
    constexpr int kKills = 300;
    // On a loaded machine (or under a sanitizer) the writer saves less between kills: the run goes on
    // past kKills, up to four times as many, until it has seen enough saves and a kill inside one.
    constexpr int kMaxKills = 4 * kKills;
    int kills = 0;

    std::int32_t lastSeen = 0;
    int killsMidSave = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kMaxKills && !(kill >= kKills && lastSeen > kKills / 10 && killsMidSave > 0);
         ++kill, ++kills) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunWriter(dir.Path());
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended by itself: " << status;

        for (const auto& name : dir.Names()) {
            ASSERT_EQ(name.find(PreferencesStore::kBackupInfix), std::string::npos) << name;
            killsMidSave += name != "prefs.json";
        }
        PreferencesStore store(dir.Path());
        const auto opened = store.Open();
        ASSERT_NE(opened, PreferencesStore::OpenResult::Damaged) << "after kill " << kill;
        if (opened == PreferencesStore::OpenResult::NoFile) {
            ASSERT_EQ(lastSeen, 0) << "the file vanished after kill " << kill;
            continue;
        }
        const std::string problem = Inconsistency(store);
        ASSERT_EQ(problem, "") << "after kill " << kill;
        const std::int32_t n = store.GetInt("counter", 0);
        ASSERT_GE(n, lastSeen) << "an older state came back after kill " << kill;
        lastSeen = n;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("saves", lastSeen);
    RecordProperty("kills_mid_save", killsMidSave);
    std::printf("%d kills in %.2f s, %d saved states, %d kills left an unfinished temporary file\n", kills,
                seconds, lastSeen, killsMidSave);
    EXPECT_GT(lastSeen, kKills / 10) << "the writer hardly ever got to save; the test proves little";
    EXPECT_GT(killsMidSave, 0) << "no kill landed inside a save; the test proves little";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace sb
