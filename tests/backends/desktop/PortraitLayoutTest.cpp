// The window a display holds and the picture a window shows, as pure arithmetic, and the file that
// remembers the window size between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backends/desktop/PortraitLayout.h"
#include "backends/desktop/WindowSizeFile.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// The window is a whole number of 9 x 16 units, which keeps the ratio exact. For 1920 x 1080 the
// height allows 1080 / 16 = 67 units, giving 603 x 1072, and the width would allow 213. Centring
// halves the spare space and drops the fraction: (1920 - 603) / 2 = 658.
TEST(PortraitLayoutTest, TheDefaultWindowIsTheLargest916ThatFitsTheUsableArea) {
    struct Case {
        const char* what;
        PixelBox usable;
        PixelBox window;
    };
    // The usable area's own origin is added after centring: under the 27-point panel, 741 - 736
    // leaves 5 spare, so y = 27 + 2 = 29. With nothing usable the result is still one unit, 9 x
    // 16, centred on the origin and so at negative coordinates.
    const Case cases[] = {
        {"1920 x 1080, no panel", {0, 0, 1920, 1080}, {658, 4, 603, 1072}},
        {"1366 x 768, no panel", {0, 0, 1366, 768}, {467, 0, 432, 768}},
        {"1366 x 768 under a 27-point top panel", {0, 27, 1366, 741}, {476, 29, 414, 736}},
        {"a second display to the right", {1920, 0, 1280, 1024}, {2272, 0, 576, 1024}},
        {"portrait 1080 x 1920: the width limits", {0, 0, 1080, 1920}, {0, 0, 1080, 1920}},
        {"a narrow strip: the width limits", {0, 0, 300, 1000}, {1, 236, 297, 528}},
        {"nothing usable: the smallest window", {0, 0, 0, 0}, {-4, -8, 9, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelBox w = FitPortraitWindow(c.usable);
        EXPECT_EQ(w, c.window) << w.x << "," << w.y << " " << w.width << "x" << w.height;
        EXPECT_EQ(w.width * kPortraitHigh, w.height * kPortraitWide) << "exactly 9:16";
        // The one-unit minimum is larger than the empty area, so the containment checks apply only
        // where at least one unit fits across.
        if (c.usable.width >= 9) {
            EXPECT_LE(w.width, c.usable.width);
            EXPECT_LE(w.height, c.usable.height);
        }
    }
}

// A height equal to the usable 741 still fits and one more does not; a zero width is refused.
// Centring uses (1366 - 500) / 2 = 433 and keeps the area's top at 27.
TEST(PortraitLayoutTest, TheRememberedSizeIsKeptOnlyWhileTheDisplayHoldsIt) {
    const PixelBox usable{0, 27, 1366, 741};
    EXPECT_TRUE(WindowSizeFits(500, 741, usable));
    EXPECT_FALSE(WindowSizeFits(500, 742, usable)) << "taller than the area (a smaller display now)";
    EXPECT_FALSE(WindowSizeFits(1367, 700, usable));
    EXPECT_FALSE(WindowSizeFits(0, 700, usable));
    EXPECT_EQ(CentreIn(500, 741, usable), (PixelBox{433, 27, 500, 741}));
}

TEST(PortraitLayoutTest, AWindowOfAnotherShapeShowsTheCentredPictureBetweenBars) {
    struct Case {
        const char* what;
        int width, height;
        PixelBox picture;
    };
    // Here the picture may be rounded, unlike the default window: a square of 1000 gives 1000 * 9
    // / 16 = 562.5, taken as 563, with a bar of 218 on the left. At 607 x 1080 the ideal width is
    // 607.5, so the picture fills the window instead of leaving a one-pixel bar.
    const Case cases[] = {
        {"exactly 9:16: all of it", 720, 1280, {0, 0, 720, 1280}},
        {"landscape: bars left and right", 1280, 720, {437, 0, 405, 720}},
        {"square", 1000, 1000, {218, 0, 563, 1000}},
        {"taller than 9:16: bars above and below", 720, 2000, {0, 360, 720, 1280}},
        {"a pixel off 9:16 from rounding: all of it", 607, 1080, {0, 0, 607, 1080}},
        {"a high-density drawable of a 603 x 1072 window", 1206, 2144, {0, 0, 1206, 2144}},
        {"minimised to nothing", 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelBox p = LetterboxPicture(c.width, c.height);
        EXPECT_EQ(p, c.picture) << p.x << "," << p.y << " " << p.width << "x" << p.height;
    }
}

TEST(WindowSizeFileTest, TheSizeComesBackAndADamagedFileIsIgnoredWithOneLine) {
    // The folder is emptied first because the silent first load depends on no file being left from
    // an earlier run.
    const fs::path dir = fs::path(SKYBEAT_TEST_TMP) / "window-size-file";
    fs::remove_all(dir);
    const fs::path file = dir / "data" / WindowSizeFile::kFileName;
    {
        LogCapture log;
        EXPECT_FALSE(WindowSizeFile::Load(file)) << "nothing remembered yet";
        EXPECT_TRUE(log.Lines().empty()) << "a first run is not a fault";
    }
    ASSERT_TRUE(WindowSizeFile::Save(file, {414, 736})) << "the folder is made when missing";
    EXPECT_EQ(WindowSizeFile::Load(file), (WindowSize{414, 736}));
    for (const fs::path& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.filename(), WindowSizeFile::kFileName) << "no temporary file left";

    struct Case {
        const char* text;
        const char* reason;
    };
    // The last row does not fit in 32 bits, yet the warning must quote it in full, so the range
    // has to be checked before the number is narrowed.
    const Case damaged[] = {
        {"", "not a JSON object"},
        {"{\"width\": 414, \"height\": 73", "not a JSON object"},
        {"[414, 736]", "not a JSON object"},
        {"{\"height\": 736}", "no \"width\""},
        {"{\"width\": \"414\", \"height\": 736}", "\"width\" is not a whole number"},
        {"{\"width\": 414.5, \"height\": 736}", "\"width\" is not a whole number"},
        {"{\"width\": 414, \"height\": -736}", "\"height\" -736 is not between"},
        {"{\"width\": 414, \"height\": 99999999999}", "\"height\" 99999999999 is not between"},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(file, std::ios::trunc) << c.text;
        // A fresh capture for each row makes the count of one line below belong to that row alone.
        LogCapture log;
        EXPECT_FALSE(WindowSizeFile::Load(file));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason)) << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains(file.string()));
    }
}

}  // namespace
}  // namespace sb
