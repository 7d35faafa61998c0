// Controls driven by the pointer and from code: slider range and whole numbers, drop-down index and its
// list, toggles, text fields with their content types, and the colour picker.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiKeyboard.h"

namespace sb::test {
namespace {

// Checks the controls by setting them from code and by tapping, dragging or typing in a
// UiTestScene, then reading back the value, the look and the events sent. Listeners append to
// local vectors, so a missing, extra or repeated event shows up as a different list. Positions are
// given from the centre of the canvas with y pointing up, and scene.Pixel converts them for the
// pointer. Table-driven tests for the slider and the text field build a new scene for every row,
// so no row inherits state from the one before.
struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    // Passed to SetValue once the limits and the whole-number mode are in place.
    float set;
    float expected;
};

TEST(UiSlider, ValuesAreClampedAndRoundedInWholeNumberMode) {
    // Clamping and rounding work together: 12.2 in 0 to 10 gives 10, and 0.6 in 0.5 to 3.5 gives
    // 1, which is still inside the limits. 2.5 must give 3, where rounding half to even would give
    // 2. Limits of 10 and 0 act as 0 to 10, so 12 becomes 10. The NaN row expects the 0 a new
    // slider starts with.
    const SliderCase cases[] = {
        {"inside", 0, 1, false, 0.25f, 0.25f},
        {"above the maximum", 0, 1, false, 1.7f, 1.0f},
        {"below the minimum", -5, 5, false, -9, -5},
        {"whole: rounds", 0, 10, true, 3.6f, 4},
        {"whole: half rounds away from zero", 0, 10, true, 2.5f, 3},
        {"whole: clamped then rounded", 0, 10, true, 12.2f, 10},
        {"whole: fractional limits stay inside", 0.5f, 3.5f, true, 0.6f, 1},
        {"minimum above maximum: the same range", 10, 0, false, 12, 10},
        {"NaN keeps the value", 0, 1, false, std::nanf(""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene scene;
        Slider& s = scene.Element("s", {}, {600, 60}).Add<Slider>();
        s.SetMinValue(c.min);
        s.SetMaxValue(c.max);
        s.SetWholeNumbers(c.whole);
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.Value(), c.expected);
    }
}

TEST(UiSlider, ChangeEventOnlyOnRealChangesAndWholeNumberSwitchSnaps) {
    // Declared before the scene so that it outlives the slider whose listener writes to it.
    std::vector<float> seen;
    UiTestScene scene;
    Slider& s = scene.Element("s", {}, {600, 60}).Add<Slider>();
    s.SetMaxValue(10);
    s.OnValueChanged().Add([&](float v) { seen.push_back(v); });
    s.SetValue(2.4f);
    s.SetValue(2.4f);  // no change
    s.SetValue(20);    // clamped to 10
    s.SetValue(11);    // still 10: no event
    // Changes the value silently, so 3.3 is missing from the list, yet the next call starts from
    // it and does report 3.
    s.SetValueWithoutNotify(3.3f);
    s.SetWholeNumbers(true);  // 3.3 -> 3
    s.SetMaxValue(2);         // 3 -> 2
    EXPECT_EQ(seen, (std::vector<float>{2.4f, 10, 3, 2}));
}

TEST(UiSlider, PressAndDragSetTheValueAlongTheSlider) {
    UiTestScene scene;
    GameObject& go = scene.Element("s", {}, {800, 60});
    go.Add<Image>();
    Slider& s = go.Add<Slider>();
    s.SetMinValue(0);
    s.SetMaxValue(100);
    UiRect& fill = UiRect::Of(scene.Element("fill", {}, {}, &go.GetTransform()));
    s.SetFillRect(&fill);
    scene.world.StepFrames(1);

    // The slider is 800 wide and centred, running from -400 to 400. At -200 the press is 200 of
    // 800 along, or 0.25, which gives 25 on a range of 0 to 100.
    scene.Press(scene.Pixel({-200, 0}));  // a quarter along
    EXPECT_NEAR(s.Value(), 25, 1e-3f);
    scene.MoveTo(scene.Pixel({200, 0}));
    scene.MoveTo(scene.Pixel({900, 0}));  // beyond the end
    EXPECT_NEAR(s.Value(), 100, 1e-3f);
    scene.Release();
    // The fill's right anchor follows the value as a fraction of the range: 100 of 100 is 1.
    EXPECT_NEAR(fill.AnchorMax().x, 1, 1e-5f);

    s.SetInteractable(false);
    // The middle would give 50, so a value still at 100 shows that the tap was ignored.
    scene.Tap(scene.Pixel({0, 0}));
    EXPECT_NEAR(s.Value(), 100, 1e-3f);
}

TEST(UiDropdown, IndexIsClampedAndChangesAreReported) {
    std::vector<int> seen;
    UiTestScene scene;
    Dropdown& d = scene.Element("d", {}, {500, 100}).Add<Dropdown>();
    Label& caption = MakeLabel(scene.world, "caption", &d.GetTransform(), "", 40, {}, {500, 100});
    d.SetCaption(&caption);
    d.OnValueChanged().Add([&](int i) { seen.push_back(i); });
    d.SetValue(3);  // no options: stays 0
    // Adding options fills the caption from index 0 but sends no event: the list checked below
    // begins with 2.
    d.AddOptions({"1", "2", "3"});
    EXPECT_EQ(caption.Text(), "1");
    // With three options the highest index is 2. Setting 7 clamps to 2, which is already chosen,
    // so it reports nothing; -4 clamps to 0 and does report.
    const struct { int set, expected; } cases[] = {{2, 2}, {2, 2}, {7, 2}, {-4, 0}, {1, 1}};
    for (const auto& c : cases) {
        d.SetValue(c.set);
        EXPECT_EQ(d.Value(), c.expected);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 1}));
    // Option texts are one higher than their index, so index 1 shows "2".
    EXPECT_EQ(caption.Text(), "2");
    d.ClearOptions();
    EXPECT_EQ(caption.Text(), "");
}

TEST(UiDropdown, TappingAnOptionChoosesItAndTheCatcherClosesTheList) {
    std::vector<int> seen;
    UiTestScene scene;
    GameObject& go = scene.Element("d", {0, 400}, {500, 100});
    go.Add<Image>();
    Dropdown& d = go.Add<Dropdown>();
    d.AddOptions({"Easy", "Normal", "Hard"});
    d.OnValueChanged().Add([&](int i) { seen.push_back(i); });
    scene.world.StepFrames(1);

    scene.Tap(scene.Pixel({0, 400}));
    // Stops the test here if the list did not open, since the next tap would have no row to hit.
    ASSERT_TRUE(d.IsExpanded());
    // Rows of 110 units hang below the drop-down: the third row's middle is 2.5 rows down.
    scene.Tap(scene.Pixel({0, 350 - 2.5f * 110}));
    // The drop-down's lower edge is at 400 - 50 = 350. The tap was at 350 - 275 = 75, the middle
    // of the third row, which spans 130 down to 20, so index 2 is chosen.
    EXPECT_EQ(d.Value(), 2);
    EXPECT_EQ(seen, (std::vector<int>{2}));
    scene.Idle();
    EXPECT_FALSE(d.IsExpanded());

    scene.Tap(scene.Pixel({0, 400}));
    ASSERT_TRUE(d.IsExpanded());
    scene.Tap(scene.Pixel({0, -800}));  // the catcher, far from the list
    scene.Idle();
    EXPECT_FALSE(d.IsExpanded());
    // Closing through the catcher keeps the choice and sends no event.
    EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST(UiToggle, TapFlipsAndReportsTheState) {
    std::vector<bool> seen;
    UiTestScene scene;
    GameObject& go = scene.Element("t", {}, {100, 100});
    go.Add<Image>();
    Toggle& t = go.Add<Toggle>();
    Image& check = MakeImage(scene.world, "check", &go.GetTransform(), {}, {80, 80});
    t.SetCheckGraphic(&check);
    t.OnValueChanged().Add([&](bool on) { seen.push_back(on); });
    scene.world.StepFrames(1);
    // The check graphic is hidden through its alpha, 0 when off and 1 when on.
    EXPECT_EQ(check.Tint().a, 0);
    scene.Tap(scene.Pixel({0, 0}));
    EXPECT_TRUE(t.IsOn());
    EXPECT_EQ(check.Tint().a, 1);
    // The toggle is already on, so this adds nothing to the list; the next tap adds false.
    t.SetIsOn(true);  // no change
    scene.Tap(scene.Pixel({0, 0}));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// One row of typing: the text sent to a focused, empty field and what the field should hold
// afterwards.
struct FieldCase {
    TextContentType type;
    const char* typed;
    const char* expected;
};

TEST(UiTextField, ContentTypesFilterWhatIsTyped) {
    // Unfitting characters are dropped one by one and the rest is kept. A minus counts only at the
    // front, so "-12a3-4" becomes "-1234" and "5-" becomes "5". Only the first decimal point and
    // the first @ survive. Names lose leading spaces and keep one space between words.
    const FieldCase cases[] = {
        {TextContentType::Standard, "Hello, wörld!", "Hello, wörld!"},
        {TextContentType::IntegerNumber, "-12a3-4", "-1234"},
        {TextContentType::IntegerNumber, "5-", "5"},
        {TextContentType::DecimalNumber, "-1.5.2x", "-1.52"},
        {TextContentType::Alphanumeric, "ab_c 9!", "abc9"},
        {TextContentType::Name, "  Ann  Marie-Lou", "Ann Marie-Lou"},
        {TextContentType::EmailAddress, "me@x@y.org ", "me@xy.org"},
        {TextContentType::Pin, "12ab34", "1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        UiTestScene scene;
        GameObject& go = scene.Element("f", {}, {600, 100});
        go.Add<Image>();
        TextField& f = go.Add<TextField>();
        f.SetContentType(c.type);
        scene.world.StepFrames(1);
        scene.Tap(scene.Pixel({0, 0}));
        // Typing goes to the focused field, so without focus the comparison below would say
        // nothing about filtering.
        ASSERT_TRUE(f.IsFocused());
        scene.Ui().Keyboard().Type(c.typed);
        scene.Idle();
        EXPECT_EQ(f.Text(), c.expected);
    }
}

TEST(UiTextField, EditingKeysSubmitEscapeAndFocus) {
    std::vector<std::string> submitted, ended;
    UiTestScene scene;
    GameObject& go = scene.Element("f", {}, {600, 100});
    go.Add<Image>();
    TextField& f = go.Add<TextField>();
    Label& shown = MakeLabel(scene.world, "text", &go.GetTransform(), "", 40, {}, {600, 100});
    f.SetTextLabel(&shown);
    f.SetCharacterLimit(5);
    f.OnSubmit().Add([&](const std::string& s) { submitted.push_back(s); });
    f.OnEndEdit().Add([&](const std::string& s) { ended.push_back(s); });
    f.SetText("abcdefgh");  // code is limited too
    EXPECT_EQ(f.Text(), "abcde");
    scene.world.StepFrames(1);

    scene.Tap(scene.Pixel({0, 0}));
    UiKeyboard& k = scene.Ui().Keyboard();
    // Editing begins with the caret at the end of "abcde": Backspace leaves "abcd", then Home and
    // Delete leave "bcd" with the caret in front.
    k.Press(EditKey::Backspace);
    k.Press(EditKey::Home);
    k.Press(EditKey::Delete);
    k.Type("Zéxy");  // "bcd" + two characters reach the limit of 5
    k.Press(EditKey::Enter);
    scene.Idle();
    // The limit counts characters, not bytes: "Zébcd" is five characters but six bytes in UTF-8.
    EXPECT_EQ(f.Text(), "Zébcd");
    EXPECT_EQ(submitted, (std::vector<std::string>{"Zébcd"}));
    EXPECT_FALSE(f.IsFocused());
    EXPECT_EQ(shown.Text(), "Zébcd");

    // Escape puts back the text editing started with.
    scene.Tap(scene.Pixel({0, 0}));
    k.Type("q");
    k.Press(EditKey::Escape);
    scene.Idle();
    EXPECT_EQ(f.Text(), "Zébcd");

    // A press elsewhere ends editing; later typing goes nowhere.
    scene.Tap(scene.Pixel({0, 0}));
    scene.Tap(scene.Pixel({0, 600}));
    k.Type("x");
    scene.Idle();
    EXPECT_EQ(f.Text(), "Zébcd");
    // Enter, Escape and the press elsewhere each ended one edit. Only Enter also submits.
    EXPECT_EQ(ended.size(), 3u);

    // Masked content shows stars.
    f.SetContentType(TextContentType::Password);
    f.SetText("pässword");
    scene.Idle();
    // The limit of 5 still applies, so the text is cut to "pässw" and shows one star per
    // character, with "ä" counting once.
    EXPECT_EQ(shown.Text(), "*****");
}

TEST(UiColorPicker, ColourReadsBackAndPartsPickIt) {
    std::vector<Color> seen;
    UiTestScene scene;
    GameObject& go = scene.Element("picker", {}, {500, 500});
    ColorPicker& p = go.Add<ColorPicker>();
    p.OnColorChanged().Add([&](Color c) { seen.push_back(c); });
    scene.world.StepFrames(1);

    p.SetCurrentColor(Color{0.2f, 0.4f, 0.8f, 0.5f});
    const Color c = p.CurrentColor();
    EXPECT_NEAR(c.r, 0.2f, 1e-5f);
    EXPECT_NEAR(c.b, 0.8f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    // Out-of-range channels clamp to 0 or 1, so this gives red 1, green 0 and blue 0.8 while alpha
    // stays 0.5.
    p.SetCurrentColor(Color{2, -1, 0.8f, std::nanf("")});  // clamped; NaN keeps the old alpha
    EXPECT_EQ(p.CurrentColor(), (Color{1, 0, 0.8f, 0.5f}));

    // Full saturation and brightness at the hue bar's bottom is pure red.
    p.PickAt(ColorPicker::Part::Hue, {0.5f, 0});
    p.PickAt(ColorPicker::Part::Square, {1, 1});
    p.PickAt(ColorPicker::Part::Alpha, {1, 0.5f});
    EXPECT_EQ(p.CurrentColor(), (Color{1, 0, 0, 1}));
    // Two events come from SetCurrentColor, one from the hue and one from alpha going from 0.5 to
    // 1.
    EXPECT_EQ(seen.size(), 4u);  // the square changed nothing: saturation and brightness were full already

    // A press in the square's lower-left corner (the square spans the upper-left part) gives black.
    scene.Tap(scene.Pixel({-240, -120}));
    // The tap lands near the corner rather than exactly on it, hence the wide tolerance.
    EXPECT_NEAR(p.CurrentHsva().v, 0, 0.05f);
    EXPECT_NEAR(p.CurrentColor().r, 0, 0.05f);
}

TEST(UiColorPicker, HsvConversionRoundTrips) {
    // Grey has no hue, and black has neither hue nor saturation. Both could lead to a division by
    // zero, and a NaN result would fail EXPECT_NEAR.
    const Color colors[] = {
        {1, 0, 0, 1}, {0, 1, 0, 1}, {0.1f, 0.2f, 0.9f, 0.3f}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 0}};
    for (const Color& c : colors) {
        const Color back = FromHsva(ToHsva(c));
        EXPECT_NEAR(back.r, c.r, 1e-5f);
        EXPECT_NEAR(back.g, c.g, 1e-5f);
        EXPECT_NEAR(back.b, c.b, 1e-5f);
        EXPECT_NEAR(back.a, c.a, 1e-5f);
    }
}

TEST(UiControl, GroupsAboveDecideInteractivity) {
    UiTestScene scene;
    GameObject& panel = scene.Element("panel", {}, {500, 500});
    UiGroup& group = panel.Add<UiGroup>();
    GameObject& go = scene.Element("b", {}, {100, 100}, &panel.GetTransform());
    Image& bg = go.Add<Image>();
    Toggle& t = go.Add<Toggle>();
    scene.world.StepFrames(1);
    EXPECT_TRUE(t.IsInteractable());
    // The toggle's own setting is left alone, so the change seen below can only come from the
    // group on its parent.
    group.SetInteractable(false);
    scene.Idle();
    EXPECT_FALSE(t.IsInteractable());
    EXPECT_EQ(bg.Tint(), t.Colors().disabled);  // the look follows
    scene.Tap(scene.Pixel({0, 0}));
    EXPECT_FALSE(t.IsOn());
}

}  // namespace
}  // namespace sb::test
