// The program's command line: accepted options, and one-line errors for everything else.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/CommandLine.h"

namespace sb {
namespace {

// One call mixes bare flags with options that take the next argument as their value, so a parser
// that swallowed one argument too many or too few would shift every later pair. The closing "-45"
// checks that a value may begin with a dash and is still not read as an option.
TEST(CommandLine, AcceptsEveryOption) {
    auto r = ParseCommandLine({"--headless",   "--autoplay",
                               "--frames",     "300",
                               "--data-dir",   "/tmp/d",
                               "--assets",     "/tmp/a",
                               "--seed",       "42",
                               "--window",     "540x960",
                               "--fullscreen", "--audio-buffer",
                               "1024",         "--screenshot",
                               "s.png",        "--after",
                               "2.5",          "--validate-assets",
                               "--sdk-log",    "--ads",
                               "fail",         "--audio-offset",
                               "-45"});
    // A fatal check, because the next line dereferences the options; on failure it prints the
    // parser's own message.
    ASSERT_TRUE(r.options) << r.error;
    const CommandLine& c = *r.options;
    EXPECT_TRUE(c.headless && c.autoplay && c.fullscreen && c.validateAssets && c.sdkLog);
    EXPECT_EQ(c.frames, 300);
    EXPECT_EQ(c.dataDir, "/tmp/d");
    EXPECT_EQ(c.assetsDir, "/tmp/a");
    // The seed and the mark that it was given are separate fields, so code that fills CommandLine
    // by hand sets both, as the headless program tests do.
    EXPECT_TRUE(c.seedGiven);
    EXPECT_EQ(c.seed, 42u);
    EXPECT_EQ(c.windowWidth, 540);
    EXPECT_EQ(c.windowHeight, 960);
    EXPECT_EQ(c.audioBuffer, 1024);
    EXPECT_EQ(c.screenshot, "s.png");
    EXPECT_DOUBLE_EQ(c.screenshotAfter, 2.5);
    EXPECT_EQ(c.ads, AdsMode::Fail);
    EXPECT_EQ(c.audioOffsetMs, -45);
    EXPECT_FALSE(ParseCommandLine({}).options->audioOffsetMs) << "no offset given: the stored one applies";
    // A leading plus is accepted, and 300 is the last value inside the range: the error table
    // below refuses 301, -301 and "+-3".
    EXPECT_EQ(ParseCommandLine({"--audio-offset", "+300"}).options->audioOffsetMs, 300);
    // The difficulty and the name are accepted here because --import comes with them; alone, each
    // is an error. A file name with a space stays one argument.
    auto import = ParseCommandLine({"--import", "My Song.flac", "--difficulty", "Hard", "--name", "Mine"});
    ASSERT_TRUE(import.options) << import.error;
    EXPECT_EQ(import.options->importFile, "My Song.flac");
    EXPECT_EQ(import.options->importDifficulty, "Hard");
    EXPECT_EQ(import.options->importName, "Mine");

    // The autoplay style is joined with "=" inside the same argument, and it turns on plain
    // autoplay as well.
    auto bot = ParseCommandLine({"--autoplay=human", "--track", "g-1", "--runs", "20", "--json"});
    ASSERT_TRUE(bot.options) << bot.error;
    EXPECT_TRUE(bot.options->autoplay && bot.options->autoplayHuman && bot.options->json);
    EXPECT_EQ(bot.options->track, "g-1");
    EXPECT_EQ(bot.options->runs, 20);
    EXPECT_FALSE(ParseCommandLine({"--autoplay"}).options->autoplayHuman) << "plain autoplay is perfect";
    EXPECT_EQ(ParseCommandLine({}).options->runs, 1);
    EXPECT_EQ(ParseCommandLine({"--track-index", "3"}).options->trackIndex, 3) << "counted from 1";
    // Zero can stand for an absent index because the parser refuses "0" and negative numbers.
    EXPECT_EQ(ParseCommandLine({}).options->trackIndex, 0) << "not given";
}

// Opening the panel implies enabling it: --cheats-open alone sets both fields, while --cheats
// leaves the panel closed.
TEST(CommandLine, TheCheatPanelIsOnlyForADeveloperRun) {
    struct Case {
        std::vector<std::string> args;
        bool cheats;
        bool open;
    };
    const Case cases[] = {
        {{}, false, false},
        {{"--cheats"}, true, false},
        {{"--cheats-open"}, true, true},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->cheats, c.cheats);
        EXPECT_EQ(r.options->cheatsOpen, c.open);
    }
}

TEST(CommandLine, BadInputGivesOneLineError) {
    struct Case {
        std::vector<std::string> args;
        // A fragment the error must contain, not the whole message, so most rows pin only the
        // option's name and leave the wording free.
        const char* mentions;
    };
    // Rows sit just past a limit (301 for the offset, 0 for the runs), carry trailing characters
    // ("12x"), overflow 32 bits (99999999999) or leave the value out.
    const Case cases[] = {
        {{"--nope"}, "unknown option '--nope'"},
        {{"--frames"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--window", "720"}, "--window"},
        {{"--window", "10x10"}, "--window"},
        {{"--audio-buffer", "7"}, "--audio-buffer"},
        {{"--after", "soon"}, "--after"},
        {{"--audio-offset"}, "--audio-offset"},
        {{"--audio-offset", "301"}, "--audio-offset"},
        {{"--audio-offset", "-301"}, "--audio-offset"},
        {{"--audio-offset", "12.5"}, "--audio-offset"},
        {{"--audio-offset", "+-3"}, "--audio-offset"},
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"headless"}, "unknown option"},
        {{"--ads"}, "--ads"},
        {{"--runs"}, "--runs"},
        {{"--runs", "0"}, "--runs"},
        {{"--runs", "many"}, "--runs"},
        {{"--track"}, "--track"},
        {{"--track", ""}, "--track"},
        {{"--track-index"}, "--track-index"},
        {{"--track-index", "0"}, "--track-index"},
        {{"--track-index", "-2"}, "--track-index"},
        {{"--track-index", "second"}, "--track-index"},
        {{"--track-index", "2.5"}, "--track-index"},
        {{"--track-index", "99999999999"}, "--track-index"},
        {{"--track", "g-1", "--track-index", "2"}, "give one"},
        {{"--autoplay=robot"}, "unknown option '--autoplay=robot'"},
        {{"--ads", "sometimes"}, "--ads"},
        {{"--import"}, "--import"},
        {{"--import", "a.ogg", "--difficulty", "Medium"}, "--difficulty"},
        {{"--difficulty", "Hard"}, "go with --import"},
        {{"--name", "Mine"}, "go with --import"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        // A non-fatal check, so the error text is still examined and the remaining rows still run.
        // The first argument labels the row, which means each row needs at least one.
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
    }
}

TEST(CommandLine, DefaultDataDirFollowsXdg) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before the environment changes, since setenv and unsetenv may invalidate the text
    // getenv pointed to; afterwards the old pointer only tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(DefaultDataDir(), "/tmp/xdg/skybeat");
    unsetenv("XDG_DATA_HOME");
    // The fallback path is built from the home folder, so HOME keeps its value or gets a stand-by
    // one where it has none.
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_NE(DefaultDataDir().find("/.local/share/skybeat"), std::string::npos);
    // When the variable was not set before, the unsetenv above has already restored that state.
    // The checks are non-fatal, so a failure still reaches this line.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace sb
