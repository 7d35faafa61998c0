/*
 * Runs the built game as a separate process through a shell and judges it from outside, by its
 * exit code, its printed text and the picture it leaves. RunProgram does the launching, and
 * HasDisplay decides which checks can run, since a window needs a display. Data and pictures go
 * under the scratch folder. stb_image is only declared here, so its bodies must come from another
 * source linked into the same program.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stb/stb_image.h>
#include "support/TestScratch.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// An exit code of -1 means that no normal exit was seen, as when the pipe could not be opened.
struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the game program with `args` (shell-quoted by the caller), collecting its output.
RunResult RunProgram(const std::string& args) {
    RunResult r;
    // Quoting the program's path keeps spaces in it intact, and 2>&1 folds the error stream into
    // the output, so the tests can search both.
    const std::string command = std::string("'") + SKYBEAT_PROGRAM + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[512];
    // Reading to the end comes before pclose, so the program never blocks on a full pipe. Lines
    // longer than the buffer arrive in pieces and are joined again by the append.
    while (fgets(buffer, sizeof buffer, pipe))
        r.output += buffer;
    // pclose returns a wait status, not the exit code itself, hence the unpacking; a shell ended
    // by a signal gives -1.
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A DISPLAY that is set but empty counts as no display.
bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// The skybeat binary opens its window and saves the frame it drew after the asked time, then exits.
TEST(ProgramScreenshotTest, SavesTheGameWindowAsPng) {
    if (!HasDisplay()) GTEST_SKIP() << "needs a display: ctest runs this program under xvfb-run";
    const fs::path dir = sb::test::ScratchRoot() / "program-screenshot";
    // Clearing the folder ensures that a picture found later was written by this run.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path shot = dir / "window.png";
    const RunResult run = RunProgram("--window 360x640 --screenshot '" + shot.string() +
                                     "' --after 0.3 --data-dir '" + (dir / "data").string() + "' --seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("screenshot saved to"), std::string::npos) << run.output;
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info(shot.c_str(), &w, &h, &n)) << "a PNG was written";
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
}

// A picture of a run the bot plays ends the program as asked: that is a success, not a run cut short.
TEST(ProgramScreenshotTest, AScreenshotDuringAutoplayEndsTheProgramAsAsked) {
    if (!HasDisplay()) GTEST_SKIP() << "needs a display: ctest runs this program under xvfb-run";
    const fs::path dir = sb::test::ScratchRoot() / "program-screenshot-autoplay";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path shot = dir / "run.png";
    const RunResult run = RunProgram("--autoplay --window 360x640 --screenshot '" + shot.string() +
                                     "' --after 0.5 --data-dir '" + (dir / "data").string() + "' --seed 1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(shot)) << run.output;
    // Half a second is too short to finish the one run, so the count reads 0 of 1.
    EXPECT_NE(run.output.find("the screenshot ended the program after 0 of 1 runs"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("stopped after"), std::string::npos) << run.output;
}

TEST(ProgramScreenshotTest, AFailedScreenshotIsAFailedRun) {
    struct Case {
        const char* name;
        std::string args;
        bool needsDisplay;
        const char* says;
    };
    const fs::path dir = sb::test::ScratchRoot() / "program-screenshot";
    fs::create_directories(dir);
    const std::string data = " --data-dir '" + (dir / "data").string() + "'";
    const Case cases[] = {
        {"folder missing",
         "--window 200x200 --after 0 --screenshot '" + (dir / "missing/shot.png").string() + "'" + data, true,
         "does not exist"},
        {"headless has no window", "--headless --screenshot '" + (dir / "h.png").string() + "'" + data, false,
         "--screenshot needs a window"},
    };
    for (const Case& c : cases) {
        // Skipping single rows rather than the whole test keeps the headless row checked on
        // machines without a display.
        if (c.needsDisplay && !HasDisplay()) continue;
        const RunResult run = RunProgram(c.args);
        EXPECT_NE(run.exitCode, 0) << c.name << ": " << run.output;
        // A launch that failed with -1 would also pass the exit code check; the message shows that
        // the program itself refused.
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
    }
}

}  // namespace
}  // namespace sb
