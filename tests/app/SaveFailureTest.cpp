// A full disk or a read-only data folder when the program saves: the progress already on disk is left
// exactly as it was, the player is told once however many saves failed, and the exit code says the
// last save did not happen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/Program.h"
#include "platform/core/Log.h"
#include "support/FileSizeLimit.h"
#include "support/TestScratch.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t CountContaining(const LogCapture& log, std::string_view text) {
    size_t n = 0;
    for (const auto& line : log.Lines())
        n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

TEST(ProgramSaveFailure, NothingSavedIsLostAndTheFailureIsSaidOnce) {
    struct Case {
        const char* name;
        bool needsPermissions;                        // folder permissions do not bind root
        std::function<void(const fs::path&)> during;  // makes saving fail for the whole run
        std::function<void(const fs::path&)> after;   // undoes it
    };
    std::unique_ptr<test::FileSizeLimit> limit;
    const Case cases[] = {
        {"full disk", false, [&](const fs::path&) { limit = std::make_unique<test::FileSizeLimit>(16); },
         [&](const fs::path&) { limit.reset(); }},
        {"read-only data folder", true, [](const fs::path& dir) { ::chmod(dir.c_str(), 0500); },
         [](const fs::path& dir) { ::chmod(dir.c_str(), 0700); }},
    };
    const fs::path data = sb::test::ScratchRoot() / "save-failure";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && ::geteuid() == 0) continue;
        fs::remove_all(data);
        fs::create_directories(data);
        // A player's progress from earlier sessions.
        std::ofstream(data / "prefs.json") << R"({"COINS": 4321, "WINGS": 3, "LEVEL_NUM_": 9})";
        ::chmod((data / "prefs.json").c_str(), 0600);
        const std::string before = ReadAll(data / "prefs.json");

        CommandLine options;
        options.headless = true;
        options.frames = 900;
        options.seedGiven = true;
        options.seed = 3;
        options.assetsDir = SKYBEAT_TEST_ASSETS;
        options.dataDir = data.string();
        int code = 0;
        LogCapture log;
        c.during(data);
        code = RunProgram(options);
        c.after(data);

        EXPECT_NE(code, 0) << "the progress of this session could not be saved";
        EXPECT_EQ(CountContaining(log, "Preferences not saved"), 1u);
        EXPECT_EQ(ReadAll(data / "prefs.json"), before) << "the file already saved is intact";
    }
    fs::remove_all(data);
}

}  // namespace
}  // namespace sb
