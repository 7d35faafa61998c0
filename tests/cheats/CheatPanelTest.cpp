// The cheat panel: default entries in order, records without a widget kind, the widgets' behaviour
// (slider limits and whole numbers, drop-down index, colour reset), the alpha entries, the draggable
// open button, "Clear progress", the event system it brings along, registration and its removal.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cheats/CheatMenuButton.h"
#include "cheats/CheatMenuColorPicker.h"
#include "cheats/CheatMenuDropdown.h"
#include "cheats/CheatMenuInputField.h"
#include "cheats/CheatMenuSeparator.h"
#include "cheats/CheatMenuSlider.h"
#include "cheats/CheatPanelScene.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInputSystem.h"

namespace sb {
namespace {

// A content with the default entries and whatever a test appends.
struct TestContent final : CheatContent {
    explicit TestContent(World& world) : CheatContent(world) {}
    using CheatContent::AddWidget;
    // Only counts the calls, so a test can tell that the button reached the content.
    void OnUnlockAll() override { ++unlocks; }
    int unlocks = 0;
};

// A record for which the panel has no widget; its RecordName is what the warning must quote.
struct UnknownRecord final : IWidgetData {
    std::string_view RecordName() const override { return "UnknownRecord"; }
};

// Adds a readable form of the panel's list to the shared scene, so that order, kind and caption
// are checked by comparing strings such as "button Unlock all".
struct CheatPanel : test::CheatPanelScene {
    // The name of a widget's kind and the text it shows first.
    static std::string Describe(Widget* w) {
        // The casts are tried one after another and the first that fits decides. A null widget
        // fits none of them and ends as "?".
        if (auto* s = dynamic_cast<CheatMenuSeparator*>(w)) return "separator " + s->text->Text();
        if (auto* b = dynamic_cast<CheatMenuButton*>(w)) return "button " + b->text->Text();
        if (auto* s = dynamic_cast<CheatMenuSlider*>(w)) return "slider " + s->headerText->Text();
        if (auto* f = dynamic_cast<CheatMenuInputField*>(w)) return "input " + f->headerText->Text();
        if (auto* d = dynamic_cast<CheatMenuDropdown*>(w)) return "dropdown " + d->headerText->Text();
        if (auto* c = dynamic_cast<CheatMenuColorPicker*>(w)) return "color " + c->text->Text();
        return "?";
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (const Ref<Widget>& w : Panel().Widgets())
            names.push_back(Describe(w.Get()));
        return names;
    }
    // The positions matter as well as the texts: tests reach the buttons at 1 and 2 and the alpha
    // sliders at 3 and 4, and the first entry a test appends is at 6. A new default entry would
    // shift these indices.
    const std::vector<std::string> defaults = {"separator Default",       "button Unlock all",
                                               "button Clear progress",   "slider Alpha cheat button",
                                               "slider Alpha cheat menu", "separator Project"};
};

TEST_F(CheatPanel, AContentOfItsOwnShowsTheSixDefaultEntriesInOrder) {
    Register(std::make_shared<TestContent>(world), false);
    EXPECT_EQ(Shown(), defaults);
    EXPECT_FALSE(Panel().IsPanelShown()) << "the panel starts hidden behind its open button";
}

TEST_F(CheatPanel, ARecordWithoutAWidgetKindIsSkippedWithAWarning) {
    auto content = std::make_shared<TestContent>(world);
    // The two bad records come before a good one, so the test also shows that skipping them does
    // not stop the rest of the list from being built.
    content->AddWidget(std::make_shared<UnknownRecord>());
    content->AddWidget(nullptr);
    content->AddWidget(std::make_shared<CheatMenuSeparator::Data>("After"));
    // The capture has to start before Register, since the widgets are made, and the warnings
    // written, in there and not in AddWidget.
    LogCapture log;
    Register(content);
    std::vector<std::string> expected = defaults;
    expected.push_back("separator After");
    EXPECT_EQ(Shown(), expected);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "[Module.CheatMenu] No implementation for data=UnknownRecord"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Module.CheatMenu] No implementation for data=null"));
}

TEST_F(CheatPanel, TheDefaultButtonsRunTheirActions) {
    // Register moves the only shared pointer into the manager, so this reference lasts only as
    // long as the manager keeps the content.
    TestContent& content = Register(std::make_shared<TestContent>(world));
    WidgetAt<CheatMenuButton>(1).button->Press();
    EXPECT_EQ(content.unlocks, 1);
}

TEST_F(CheatPanel, ClearProgressLeavesAnEmptyStoreOnDiskAndQuits) {
    Prefs().SetInt("COINS", 900);
    Prefs().SetString("CURRENT_SKIN", "Ember");
    // Saving first puts two values in the file, so an empty one afterwards can only come from the
    // button.
    Prefs().Save();
    Register(std::make_shared<TestContent>(world));
    WidgetAt<CheatMenuButton>(2).button->Press();
    // The file is read directly instead of through the store, because the store's values in memory
    // could be empty while the old ones remain on disk.
    std::ifstream in(folder / "prefs.json", std::ios::binary);
    // The extra parentheses round the first iterator are needed; without them C++ would read this
    // line as the declaration of a function.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(nlohmann::json::parse(text).empty()) << text;
    EXPECT_TRUE(Prefs().Values().empty());
    // Quitting is only a request recorded in the world, which is why the test can go on and look
    // at it.
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(CheatPanel, SliderStartsInsideItsLimitsWithoutRunningItsAction) {
    struct Case {
        float min, max, current;
        float value;
        const char* minText;
        const char* maxText;
        const char* valueText;
    };
    // A start value outside the limits is moved to the nearer one: 12 in 0 to 10 becomes 10, and
    // -3 in -1 to 1 becomes -1. The limits are shown with one decimal and the value with two.
    const Case cases[] = {
        {0, 10, 4.25f, 4.25f, "0.0", "10.0", "4.25"},
        {0, 10, 12, 10, "0.0", "10.0", "10.00"},
        {-1, 1, -3, -1, "-1.0", "1.0", "-1.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        auto content = std::make_shared<TestContent>(world);
        int calls = 0;
        content->AddWidget(
            std::make_shared<CheatMenuSlider::Data>([&](float) { ++calls; }, "S", c.min, c.max, c.current));
        // Each round registers a new content, which replaces the panel of the round before, so
        // index 6 is again this case's slider.
        Register(content);
        auto& s = WidgetAt<CheatMenuSlider>(6);
        EXPECT_FLOAT_EQ(s.slider->Value(), c.value);
        EXPECT_EQ(s.minValueText->Text(), c.minText);
        EXPECT_EQ(s.maxValueText->Text(), c.maxText);
        EXPECT_EQ(s.currentValueText->Text(), c.valueText);
        EXPECT_FALSE(s.toggle->IsOn());
        // Even the two cases that had to be moved inside their limits must not run the action;
        // setting up the panel would otherwise change the game.
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(CheatPanel, TheToggleSnapsTheSliderToWholeNumbers) {
    auto content = std::make_shared<TestContent>(world);
    std::vector<float> seen;
    content->AddWidget(
        std::make_shared<CheatMenuSlider::Data>([&](float v) { seen.push_back(v); }, "S", 0, 10, 2.6f));
    Register(content);
    auto& s = WidgetAt<CheatMenuSlider>(6);
    // Switching the toggle on rounds the present value at once, 2.6 to 3, and reports it as a
    // change.
    s.toggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(s.slider->Value(), 3);
    s.slider->SetValue(7.4f);
    EXPECT_FLOAT_EQ(s.slider->Value(), 7);
    EXPECT_EQ(s.currentValueText->Text(), "7.00");
    s.toggle->SetIsOn(false);
    s.slider->SetValue(7.4f);
    // Three reports for four operations: switching the toggle off leaves the value at 7 and
    // reports nothing, and after that 7.4 passes unrounded.
    EXPECT_EQ(seen, (std::vector<float>{3, 7, 7.4f}));
}

TEST_F(CheatPanel, TheAlphaEntriesFadeTheOpenButtonAndThePanel) {
    Register(std::make_shared<TestContent>(world));
    WidgetAt<CheatMenuSlider>(4).slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(Panel().cheatPanelCanvasGroup->Alpha(), 0.25f);
    EXPECT_EQ(WidgetAt<CheatMenuSlider>(4).currentValueText->Text(), "0.25");
    // The two alphas are independent: fading the panel must leave the open button fully visible.
    EXPECT_FLOAT_EQ(Panel().openButtonCanvasGroup->Alpha(), 1);
    WidgetAt<CheatMenuSlider>(3).slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(Panel().openButtonCanvasGroup->Alpha(), 0.5f);
}

TEST_F(CheatPanel, TheDropdownShowsItemTextsAndReportsTheChosenIndex) {
    auto content = std::make_shared<TestContent>(world);
    std::vector<int> chosen;
    content->AddWidget(std::make_shared<CheatMenuDropdown::Data>([&](int i) { chosen.push_back(i); }, "Pick",
                                                                 std::vector<int>{1, 2, 3}));
    Register(content);
    auto& d = WidgetAt<CheatMenuDropdown>(6);
    EXPECT_EQ(d.ListNameOptions(), (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_EQ(d.dropdown->Options().size(), 3u);
    EXPECT_EQ(d.dropdown->Options()[2].text, "3");
    d.dropdown->SetValue(2);
    // The action gets the position in the list, not the item: choosing the third entry reports 2,
    // although its text is "3".
    EXPECT_EQ(chosen, std::vector<int>{2});
}

TEST_F(CheatPanel, ColourPickerResetReportsTheDefaultAtOnceAndApplyThePickedColour) {
    const Color kDefault{0.2f, 0.4f, 0.6f, 0.8f};
    auto content = std::make_shared<TestContent>(world);
    std::vector<Color> seen;
    content->AddWidget(
        std::make_shared<CheatMenuColorPicker::Data>([&](Color c) { seen.push_back(c); }, "Tint", kDefault));
    Register(content);
    auto& p = WidgetAt<CheatMenuColorPicker>(6);
    // The default is held for the reset button only, so the picker does not show it at the start.
    EXPECT_NE(p.colorPicker->CurrentColor().r, kDefault.r) << "Initialize leaves the picker's colour alone";
    p.colorPicker->SetCurrentColor({1, 0, 0, 1});
    p.applyButton->Press();
    // Reset is not followed by Apply, so the second report has to come from the reset button
    // itself.
    p.resetButton->Press();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0].r, 1);
    EXPECT_NEAR(seen[1].r, kDefault.r, 1e-4f);
    EXPECT_NEAR(seen[1].g, kDefault.g, 1e-4f);
    EXPECT_NEAR(seen[1].b, kDefault.b, 1e-4f);
    EXPECT_NEAR(seen[1].a, kDefault.a, 1e-4f);
}

TEST_F(CheatPanel, ADragMovesTheOpenButtonWithoutOpeningTheTapOpensAndCloseHides) {
    Register(std::make_shared<TestContent>(world), false);
    GameObject& open = Panel().openButton->Owner();
    const Vector2 before = UiRect::Of(open).AnchoredPosition();
    // Drags are given in screen pixels but the anchored position is in canvas units, so the
    // expected distance is divided by this factor.
    const float scale = UiRect::Of(open).GetCanvas()->ScaleFactor();

    // Six moves of (-50, -66.7) pixels each, then the release, which still happens over the button
    // because it follows the pointer.
    Drag(CentreOf(open), {-300, -400}, 6);
    EXPECT_FALSE(Panel().IsPanelShown()) << "a drag is not a tap";
    const Vector2 moved = UiRect::Of(open).AnchoredPosition() - before;
    EXPECT_NEAR(moved.x, -300 / scale, 0.5f);
    EXPECT_NEAR(moved.y, -400 / scale, 0.5f);
    EXPECT_TRUE(Panel().openButton->Interactable()) << "interactable again after the drag";

    // The centre is worked out again because the drag moved the button; a tap at its old place
    // would miss it.
    Tap(CentreOf(open));
    EXPECT_TRUE(Panel().IsPanelShown());
    // The open button and the panel take turns: showing one deactivates the other, and closing
    // brings the button back.
    EXPECT_FALSE(open.ActiveSelf());
    Tap(CentreOf(Panel().closeButton->Owner()));
    EXPECT_FALSE(Panel().IsPanelShown());
    EXPECT_TRUE(open.ActiveSelf());
}

TEST_F(CheatPanel, AnOpenedPanelScrollsToItsLastEntry) {
    auto content = std::make_shared<TestContent>(world);
    // Six colour pickers on top of the default entries make the list taller than its viewport,
    // which the check before the drags confirms.
    for (int i = 0; i < 6; ++i)
        content->AddWidget(
            std::make_shared<CheatMenuColorPicker::Data>(nullptr, "Tint " + std::to_string(i), Color{}));
    Register(content);
    GameObject& last = Panel().Widgets().back()->Owner();
    UiRect* viewport = Panel().widgetsRoot->ParentRect();
    ASSERT_NE(viewport, nullptr);
    // Corner 0 is a bottom corner and screen y grows upwards, so a smaller result lies lower on
    // the screen.
    auto bottomOf = [](UiRect& r) {
        std::array<Vector2, 4> c{};
        r.ScreenCorners(c);
        return c[0].y;
    };
    EXPECT_LT(bottomOf(UiRect::Of(last)), bottomOf(*viewport)) << "the entries do not fit";
    // Eight upward drags of 700 pixels ask for 5600 in all, meant to go past the end so that the
    // list's own limit decides where it stops.
    for (int i = 0; i < 8; ++i)
        Drag(CentreOf(viewport->Owner()), {0, 700}, 4);
    // Gives the list time to come to rest before its position is measured.
    world.StepFrames(60);
    // One spacing remains below the last entry. It is in canvas units, so the scale factor turns
    // it into the pixels that ScreenCorners gives.
    EXPECT_NEAR(bottomOf(UiRect::Of(last)),
                bottomOf(*viewport) + Panel().widgetSpacing * UiRect::Of(last).GetCanvas()->ScaleFactor(),
                2.0f)
        << "dragged up as far as it goes, the last entry sits at the bottom of the list";
}

TEST_F(CheatPanel, ASceneWithoutAnEventSystemGetsOneThatGoesWithThePanel) {
    LogCapture log;
    Register(std::make_shared<TestContent>(world));
    ASSERT_NE(Panel().CreatedEventSystem(), nullptr);
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "[Module.CheatMenu] No EventSystem found on the scene. New EventSystem has been created"));
    // A Ref turns false once its object is destroyed, so it can still be tested after the panel is
    // gone, when a plain pointer would dangle.
    Ref<GameObject> events = Panel().CreatedEventSystem();
    CheatsManager::Of(world).Deinitialize();
    // The test allows one frame for the destruction to be carried out.
    world.StepFrames(1);
    EXPECT_EQ(CheatsManager::Of(world).CheatPanel(), nullptr);
    EXPECT_EQ(CheatsManager::Of(world).Content(), nullptr);
    EXPECT_FALSE(events) << "the created event system is destroyed with the panel";
}

TEST_F(CheatPanel, ASceneWithAnEventSystemKeepsItsOwn) {
    // The event system must exist before Register, because that is when the panel looks for one
    // and creates its own if there is none.
    world.CreateObject("EventSystem").Add<UiInputSystem>();
    LogCapture log;
    Register(std::make_shared<TestContent>(world));
    EXPECT_EQ(Panel().CreatedEventSystem(), nullptr);
    EXPECT_FALSE(log.Contains("No EventSystem"));
}

TEST_F(CheatPanel, ASecondRegistrationReplacesThePanelAndTheAlphaListeners) {
    auto first = std::make_shared<TestContent>(world);
    // Passing the pointer by copy keeps the first content alive after it is replaced, so its event
    // can still be raised below.
    Register(first);
    Ref<CheatMenuCanvas> firstPanel = &Panel();
    auto second = std::make_shared<TestContent>(world);
    Register(second);
    EXPECT_FALSE(firstPanel) << "one panel at a time";
    // The old content must no longer reach the panel, whose alpha stays at 1; only the second
    // one's 0.3 arrives.
    first->OnShouldSetCheatPanelAlpha.Raise(0.1f);
    EXPECT_FLOAT_EQ(Panel().cheatPanelCanvasGroup->Alpha(), 1);
    second->OnShouldSetCheatPanelAlpha.Raise(0.3f);
    EXPECT_FLOAT_EQ(Panel().cheatPanelCanvasGroup->Alpha(), 0.3f);
}

TEST_F(CheatPanel, WithoutItsTemplateTheContentStaysRegisteredWithoutAPanel) {
    // A separate world is needed because the fixture's constructor has already registered the
    // templates in its own database. The one made here is given none.
    World other;
    PreferencesService::Install(other, folder / "other");
    auto bare = std::make_shared<AssetDatabase>(SKYBEAT_TEST_ASSETS,
                                                AssetDatabase::Options{.mode = AssetWorker::Mode::Inline});
    CheatsManager::Of(other).SetResources(bare);
    LogCapture log;
    CheatsManager::Of(other).Initialize(std::make_shared<TestContent>(other));
    EXPECT_EQ(CheatsManager::Of(other).CheatPanel(), nullptr);
    EXPECT_NE(CheatsManager::Of(other).Content(), nullptr);
    // The missing template is reported by exactly one error, and the content is kept all the same.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace sb
