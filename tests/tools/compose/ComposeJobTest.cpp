// A whole run of the tool over a small tree: writing, then checking that the files match a fresh
// render byte for byte, and reporting every kind of difference without stopping at the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "compose/synth/ComposeJob.h"
#include "support/TestScratch.h"

namespace sb::compose {
namespace {
namespace fs = std::filesystem;

// Runs the whole job on a small tree of one track and one sound, then looks at both the returned
// result and the files on disk. Each test starts from the descriptions written in SetUp, adds or
// damages files, and runs the job in Write or Check mode. Check compares against what is already
// on disk, so a Write run has to come before it. Problems are recognised by a piece of their text.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Only the name varies, so a test can make it disagree with the file name. At 120 bpm a step lasts
// 15 / 120 = 0.125 s and the 16-step kick pattern 2 s, which keeps the render short.
std::string TrackJson(const std::string& name) {
    return R"({"name": ")" + name + R"(", "title": "Tiny", "style": "test", "bpm": 120, "tail": 0.5,
      "instruments": {"kick": {}, "pad": {}},
      "patterns": {"kick": {"a": "x...x...x...x..."}, "pad": {"a": "A3+C4+E4"}},
      "sections": [{"name": "all", "bars": 2, "play": {"kick": "a", "pad": "a"}}]})";
}

class ComposeJob : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests do not see each other's files. Clearing it
        // matters because outputs left by an earlier run could be reported as stale or hide a
        // missing file.
        root_ = sb::test::ScratchRoot() / "compose-job" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root_);
        paths_ = ComposePaths::UnderRoot(root_);
        WriteText(paths_.tracks / "Tiny.json", TrackJson("Tiny"));
        WriteText(paths_.sounds / "Tick.json",
                  R"({"name": "Tick", "duration": 0.05, "layers": [{"wave": "sine", "frequency": 1200}]})");
    }
    ComposeResult Run(ComposeMode mode) {
        ComposeOptions options;
        options.mode = mode;
        return RunCompose(paths_, options);
    }
    // True when at least one problem contains the text; an empty problem list gives false.
    static bool Mentions(const ComposeResult& r, const std::string& text) {
        return std::any_of(r.problems.begin(), r.problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    }
    fs::path root_;
    ComposePaths paths_;
};

TEST_F(ComposeJob, WritesEveryFileAndAFreshRenderMatchesThem) {
    const ComposeResult written = Run(ComposeMode::Write);
    EXPECT_TRUE(written.Ok()) << (written.problems.empty() ? "" : written.problems.front());
    // Counts descriptions, not files: the track yields two files but adds one, and the sound adds
    // the other.
    EXPECT_EQ(written.rendered, 2);
    for (const fs::path& f :
         {paths_.musicOut / "Tiny.ogg", paths_.musicOut / "Tiny.beats.json", paths_.soundsOut / "Tick.wav"})
        EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_FALSE(fs::exists(paths_.musicOut / "Tiny.ogg.tmp"));

    const ComposeResult checked = Run(ComposeMode::Check);
    EXPECT_TRUE(checked.Ok()) << (checked.problems.empty() ? "" : checked.problems.front());
}

TEST_F(ComposeJob, CheckReportsChangedMissingAndStaleFiles) {
    ASSERT_TRUE(Run(ComposeMode::Write).Ok());
    {
        // Opening for both reading and writing keeps the existing content, where output alone
        // would truncate the file. One byte is overwritten in place, so the size stays the same
        // and only a comparison of content can notice. The enclosing block closes the stream, so
        // the change is on disk before the check runs.
        std::fstream f(paths_.musicOut / "Tiny.ogg", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(200);
        f.put('\x55');
    }
    fs::remove(paths_.soundsOut / "Tick.wav");
    WriteText(paths_.musicOut / "Forgotten.ogg", "old");
    WriteText(paths_.musicOut / "notes.txt", "not a rendered file");

    const ComposeResult checked = Run(ComposeMode::Check);
    // One problem each for the changed, the missing and the stale file; notes.txt adds none, so
    // unrelated files may sit in the output folder.
    EXPECT_EQ(checked.problems.size(), 3u);
    EXPECT_TRUE(Mentions(checked, "Tiny.ogg: differs from a fresh render"));
    EXPECT_TRUE(Mentions(checked, "Tick.wav: missing"));
    EXPECT_TRUE(Mentions(checked, "Forgotten.ogg: no description renders this file"));
    // Checking never writes.
    EXPECT_FALSE(fs::exists(paths_.soundsOut / "Tick.wav"));
}

TEST_F(ComposeJob, ABadDescriptionIsReportedAndTheOthersStillRender) {
    WriteText(paths_.tracks / "Broken.json", R"({"name": "Broken", "bpm": 0})");
    WriteText(paths_.tracks / "Renamed.json", TrackJson("Other"));
    const ComposeResult written = Run(ComposeMode::Write);
    // Tiny and Tick still count, while the two bad descriptions add nothing.
    EXPECT_EQ(written.rendered, 2);
    EXPECT_TRUE(Mentions(written, "Broken.json: missing field 'title'"));
    EXPECT_TRUE(Mentions(written, "Renamed.json: name \"Other\" must match the file name"));
    EXPECT_TRUE(fs::exists(paths_.musicOut / "Tiny.ogg"));
    // Output takes the name inside the description, so this is the file Renamed.json would have
    // produced.
    EXPECT_FALSE(fs::exists(paths_.musicOut / "Other.ogg"));
}

}  // namespace
}  // namespace sb::compose
