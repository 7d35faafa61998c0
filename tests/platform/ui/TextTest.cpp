// Text: the shipped fonts load, layout measures with the font's own advances, wraps at spaces (and inside
// a word only when it must), aligns lines and blocks; malformed UTF-8 and missing files are handled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiTestScene.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

namespace sb::test {
namespace {

// Checks font loading, text measuring, wrapping, alignment, UTF-8 decoding and label layout
// against widths and heights worked out from the font itself, not against fixed pixel numbers.
// Regular() keeps one font for the layout tests, and Advance() adds up the width a single line
// should have; TextLayout's results are compared with these. The label tests go through a
// UiTestScene instead, whose font library loads its own fonts.
FontPtr Regular() {
    // Initialised on the first call only. If the load fails, the test that called first reports it
    // and later callers get the same null pointer.
    static FontPtr font = [] {
        std::string error;
        FontPtr f = Font::FromFile(std::string(SKYBEAT_TEST_ASSETS) + "/fonts/DejaVuSans.ttf", error);
        EXPECT_TRUE(f) << error;
        return f;
    }();
    return font;
}

// Glyph metrics are per unit of font size, so each is multiplied by `size`. Line breaks are not
// treated specially: pass one line at a time.
float Advance(Font& f, std::u32string_view s, float size) {
    float w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        w += f.Glyph(s[i]).advance * size;
        // Kerning belongs to a pair and is added with its right-hand glyph, so three glyphs bring
        // two kernings and the first brings none.
        if (i > 0) w += f.Kerning(f.Glyph(s[i - 1]).index, f.Glyph(s[i]).index) * size;
    }
    return w;
}

TEST(UiText, ShippedFontsLoadAndHaveTheGlyphsTheGameUses) {
    UiTestScene scene;
    FontPtr regular = scene.Ui().Fonts().Default();
    FontPtr bold = scene.Ui().Fonts().DefaultBold();
    ASSERT_TRUE(regular);
    ASSERT_TRUE(bold);
    EXPECT_NE(regular, bold);
    EXPECT_EQ(regular, scene.Ui().Fonts().Default());  // loaded once
    for (char32_t c : std::u32string_view(U"0123456789KMBTX+%/.,:ÄéßЖ€")) {
        EXPECT_TRUE(regular->Glyph(c).found) << uint32_t(c);
        EXPECT_GT(regular->Glyph(c).advance, 0);
    }
    EXPECT_FALSE(regular->Glyph(0x10FFFD).found);  // a private-use code point
    EXPECT_GT(regular->Ascender(), 0);
    // Measured upwards from the baseline, so the part below it is negative; ascender minus
    // descender is therefore the full height of a line.
    EXPECT_LT(regular->Descender(), 0);
}

TEST(UiText, UnreadableFontsGiveAClearError) {
    std::string error;
    EXPECT_EQ(Font::FromFile("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    // Files that are there but hold no font: each named, with the reason.
    const auto dir = std::filesystem::path(SKYBEAT_TEST_TMP) / "fonts";
    std::filesystem::create_directories(dir);
    const struct {
        const char* file;
        std::string contents;
        const char* reason;
    } files[] = {{"empty.ttf", "", "empty"}, {"junk.ttf", "not a font at all", "not a font"}};
    for (const auto& f : files) {
        const auto path = dir / f.file;
        // The temporary stream closes at the end of this statement, so the contents are written
        // before FromFile opens the path.
        std::ofstream(path, std::ios::binary) << f.contents;
        // Without this, text left by the previous file could satisfy the searches below.
        error.clear();
        EXPECT_EQ(Font::FromFile(path, error), nullptr) << f.file;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(f.reason), std::string::npos) << error;
    }
    EXPECT_EQ(Font::FromFile(dir, error), nullptr) << "a folder";
    EXPECT_EQ(Font::FromMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, "junk.ttf", error),
              nullptr);
    EXPECT_NE(error.find("junk.ttf"), std::string::npos);

    // A label whose font folder is wrong draws nothing, measures zero, and the failure is logged once.
    UiTestScene scene;
    // The scene has already set the real font folder; it is replaced here before either label
    // exists.
    scene.Ui().Fonts().SetFontsFolder("/nonexistent");
    LogCapture log;
    Label& a = MakeLabel(scene.world, "a", &scene.Root(), "hello", 40, {}, {300, 100});
    Label& b = MakeLabel(scene.world, "b", &scene.Root(), "hello", 40, {}, {300, 100});
    EXPECT_EQ(a.PreferredSize(), (Vector2{}));
    EXPECT_TRUE(b.Layout().glyphs.empty());
    // Both labels need the same missing font, so a count of one shows that the second request does
    // not log again.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(UiText, MeasureUsesAdvancesAndKerning) {
    Font& f = *Regular();
    TextLayout layout;
    const Vector2 size = layout.Measure(f, "AVATAR 1234", 100);
    EXPECT_NEAR(size.x, Advance(f, U"AVATAR 1234", 100), 1e-3f);
    EXPECT_NEAR(size.y, (f.Ascender() - f.Descender()) * 100, 1e-3f);
    const Vector2 two = layout.Measure(f, "a\nbb", 50);
    // The second baseline lies one LineHeight below the first, so two lines measure one such step
    // plus a single ascender-to-descender height.
    EXPECT_NEAR(two.y, f.LineHeight() * 50 + (f.Ascender() - f.Descender()) * 50, 1e-3f);
    // The width of several lines is that of the widest, not their sum.
    EXPECT_NEAR(two.x, Advance(f, U"bb", 50), 1e-3f);
}

TEST(UiText, WrapsAtSpacesAndBreaksOnlyWordsThatCannotFit) {
    Font& f = *Regular();
    TextLayout layout;
    TextLayoutResult r;
    TextLayoutSettings s;
    s.fontSize = 40;
    // Wide enough for the first two words but not for "+25%" as well; the extra unit keeps float
    // rounding from wrapping "Reward" too.
    const float width = Advance(f, U"Coin Reward", 40) + 1;
    layout.Run(f, "Coin Reward +25%", Rect{0, 0, width, 500}, s, r);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].glyphCount, 10u);  // "CoinReward" without the space
    EXPECT_EQ(r.lines[1].glyphCount, 4u);   // "+25%"
    for (const TextLine& l : r.lines)
        EXPECT_LE(l.width, width);

    // One word wider than the line is cut between characters, never lost.
    layout.Run(f, "WWWWWWWWWW", Rect{0, 0, Advance(f, U"WWW", 40) + 1, 500}, s, r);
    // Three letters fit on a line, so ten split into 3, 3, 3 and 1.
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.glyphs.size(), 10u);

    // Without wrapping the line is as long as it is.
    s.wrap = false;
    // The same result object is passed to each run: one line here also shows that the four from
    // the run before were replaced.
    layout.Run(f, "Coin Reward +25%", Rect{0, 0, 10, 500}, s, r);
    EXPECT_EQ(r.lines.size(), 1u);
}

TEST(UiText, LinesAndBlocksAlign) {
    Font& f = *Regular();
    TextLayout layout;
    TextLayoutResult r;
    TextLayoutSettings s;
    s.fontSize = 50;
    // Centred on the origin with y pointing up: the left edge is -200, the top edge 100 and the
    // bottom edge -100.
    const Rect box{-200, -100, 400, 200};
    const float w = Advance(f, U"Go", 50);
    // Height of the single line. Centred, it leaves (200 - block) / 2 above it; at the bottom its
    // top is at -100 + block. In each case the baseline is one ascender below that top.
    const float block = (f.Ascender() - f.Descender()) * 50;
    struct Case {
        TextAlign align;
        float x, baseline;
    } cases[] = {
        {TextAlign::UpperLeft, -200, 100 - f.Ascender() * 50},
        {TextAlign::MiddleCenter, -w / 2, 100 - (200 - block) / 2 - f.Ascender() * 50},
        {TextAlign::LowerRight, 200 - w, -100 + block - f.Ascender() * 50},
    };
    for (const auto& c : cases) {
        layout.Run(f, "Go", box, TextLayoutSettings{50, c.align, true, 1}, r);
        ASSERT_EQ(r.glyphs.size(), 2u);
        EXPECT_NEAR(r.glyphs[0].x, c.x, 1e-3f);
        EXPECT_NEAR(r.glyphs[0].baseline, c.baseline, 1e-3f);
    }
}

TEST(UiText, Utf8DecodingNeverReadsPastTheTextOrDropsCharacters) {
    // The literal with the stray byte is split in two because a hex escape takes in every hex
    // digit that follows, and "b" is one.
    struct Case {
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"été"},
        {"\xE2\x82\xAC", U"€"},
        {"\xF0\x9F\x8E\xB5", U"\U0001F3B5"},
        {"a\x80"
         "b",
         U"a\uFFFDb"},                            // stray continuation byte
        {"\xE2\x82", U"\uFFFD\uFFFD"},            // truncated at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xFF", U"\uFFFD"},
    };
    // Each byte that cannot be decoded gives its own U+FFFD: the three bytes of the surrogate give
    // three, not one.
    for (const auto& c : cases) {
        std::vector<char32_t> out;
        DecodeUtf8(c.bytes, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expected) << c.bytes;
        // Encoding the result and decoding it again must change nothing, even for malformed input,
        // because U+FFFD is itself an ordinary character to encode.
        std::string back;
        for (char32_t cp : out)
            AppendUtf8(back, cp);
        std::vector<char32_t> again;
        DecodeUtf8(back, again);
        EXPECT_EQ(again, out);
    }
    // The last character takes two bytes, so one step back from the end at 3 lands on 1, not on 2
    // in its middle.
    EXPECT_EQ(PreviousUtf8Boundary("a\xC3\xA9", 3), 1u);
    EXPECT_EQ(PreviousUtf8Boundary("a\xC3\xA9", 1), 0u);
}

TEST(UiText, LabelRelaysOutOnlyWhenSomethingChanged) {
    UiTestScene scene;
    Label& label = MakeLabel(scene.world, "l", &scene.Root(), "one two three", 40, {}, {1000, 100});
    const TextLayoutResult* first = &label.Layout();
    EXPECT_EQ(first->lines.size(), 1u);
    // Only the rectangle changes, not the text: a layout kept from the 1000-wide box would still
    // have one line.
    UiRect::Of(label.Owner()).SetSize({150, 100});
    EXPECT_GT(label.Layout().lines.size(), 1u);
    label.SetText("one");
    EXPECT_EQ(label.Layout().glyphs.size(), 3u);
    const Vector2 pref = label.PreferredSize();
    EXPECT_NEAR(pref.x, Advance(*scene.Ui().Fonts().Default(), U"one", 40), 1e-3f);
}

}  // namespace
}  // namespace sb::test
