// Where the shipped screens put their parts on the phone shapes the game meets (9:16 in the desktop
// window, taller in a phone's browser): every button and text on the screen and clear of the advert
// banner's strip, every dimmed screen's backdrop over the whole screen from the first frame of its
// show, the main menu's shades reaching the screen's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ShippedGameScene.h"
#include "content/ScreenKit.h"
#include "gameplay/LevelDataset.h"
#include "levels/LevelsSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClipRect.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "ui/screens/ButtonSettings.h"
#include "ui/screens/MainMenuScreen.h"
#include "ui/screens/TrackBlock.h"

namespace sb {
namespace {

struct PhoneShape {
    int width, height;
};
// 9:16 (the desktop's picture), then the taller phones a browser fills.
constexpr PhoneShape kShapes[] = {{1080, 1920}, {720, 1280}, {1080, 2340}, {720, 1600}, {1080, 2520}};

struct PixelBox {
    float left, bottom, right, top;
};

bool BoxOf(GameObject& o, PixelBox& box) {
    std::array<Vector2, 4> c{};
    if (!UiRect::Of(o).ScreenCorners(c)) return false;
    box = {std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
           std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
    return true;
}

// True when something between `o` and `root` (not `o` itself) clips what lies under it: a scroll
// viewport or a folding panel, whose own rectangle is checked instead.
bool Clipped(const GameObject& o, const GameObject& root) {
    for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent()) {
        if (t->Owner().Find<ClipRect>()) return true;
        if (&t->Owner() == &root) break;
    }
    return false;
}

class ScreenLayout : public test::ShippedGameScene {
protected:
    void SetUp() override {
        ShippedGameScene::SetUp();
        // The faces the program reads: the kit's buttons place their icons by the text's measure.
        beforeScenes = [](World& w) {
            UiSystem::Of(w).Fonts().SetFontsFolder(std::string(SKYBEAT_TEST_ASSETS) + "/fonts");
        };
    }
    // A fresh game on a screen of that shape (over a fresh data folder).
    void StartOn(const PhoneShape& shape) {
        world.reset();
        SetUp();
        // No wing stored: the menu offers one too, so every part it can show is there.
        Seed([](PreferencesStore& p) { p.SetInt("WINGS", 0); });
        screenWidth = shape.width;
        screenHeight = shape.height;
        Start();
    }
    float UnitsToPixels() const { return float(screenWidth) / Canvas::kReferenceWidth; }

    // Every visible button and text under `root`, and every clipping viewport, inside the screen and
    // above the banner's strip.
    void ExpectOnScreenAboveTheBanner(GameObject& root, const std::string& screen) {
        const float floor = kit::kBannerReserve * UnitsToPixels() - 1;
        const float w = float(screenWidth) + 1, h = float(screenHeight) + 1;
        std::vector<GameObject*> parts;
        std::vector<Button*> buttons;
        root.FindAllInChildren<Button>(buttons);
        for (Button* b : buttons)
            parts.push_back(&b->Owner());
        std::vector<Label*> labels;
        root.FindAllInChildren<Label>(labels);
        for (Label* l : labels)
            if (!l->Text().empty() && l->GetColor().a > 0) parts.push_back(&l->Owner());
        std::vector<ClipRect*> clips;
        root.FindAllInChildren<ClipRect>(clips);
        for (ClipRect* c : clips)
            parts.push_back(&c->Owner());
        for (GameObject* o : parts) {
            if (Clipped(*o, root)) continue;
            PixelBox b{};
            ASSERT_TRUE(BoxOf(*o, b)) << o->Name();
            if (b.right - b.left < 1 || b.top - b.bottom < 1) continue;  // scaled to nothing: unseen
            EXPECT_TRUE(b.left >= -1 && b.right <= w && b.bottom >= floor && b.top <= h)
                << screen << " at " << screenWidth << "x" << screenHeight << ": " << o->Name() << " under "
                << o->GetTransform().Parent()->Owner().Name() << " spans x " << b.left << ".." << b.right
                << ", y " << b.bottom << ".." << b.top << " (the banner's strip ends at y " << floor << ")";
        }
    }
};

TEST_F(ScreenLayout, EveryScreenKeepsItsButtonsAndTextsOnScreenAndClearOfTheBanner) {
    const char* const keys[] = {"Shop",        "Tracks",      "7Days", "Lucky", "Character",
                                "Calibration", "PauseScreen", "Lose",  "Win"};
    for (const PhoneShape& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        StartOn(shape);
        MainMenuScreen* menu = Screens().GetActiveScreen<MainMenuScreen>("MainMenu");
        ASSERT_NE(menu, nullptr);
        ExpectOnScreenAboveTheBanner(menu->Owner(), "MainMenu");
        auto* settings = menu->Owner().FindInChildren<ButtonSettings>();
        ASSERT_NE(settings, nullptr);
        settings->PressSettings();
        Seconds(0.6f);
        ExpectOnScreenAboveTheBanner(menu->Owner(), "MainMenu with its settings");
        for (const char* key : keys) {
            Screens().HideAllScreensImmediately({});
            world->StepFrames(1);
            std::any data;
            if (std::string_view(key) == "Character") data = SkinManager::Instance()->GetWinSkin();
            AnimatedScreen* screen = Screens().ShowScreen(key, std::move(data));
            ASSERT_NE(screen, nullptr) << key;
            world->StepFrames(40);
            ExpectOnScreenAboveTheBanner(screen->Owner(), key);
        }
        TearDown();
    }
}

TEST_F(ScreenLayout, DimsAndShadesReachEveryEdgeOfTheScreenFromTheFirstFrame) {
    const char* const dimmed[] = {"Tracks",      "7Days",       "Lucky", "Character",
                                  "Calibration", "PauseScreen", "Lose",  "Win"};
    for (const PhoneShape& shape : {kShapes[0], kShapes[2], kShapes[4]}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        StartOn(shape);
        const float w = float(screenWidth), h = float(screenHeight);
        MainMenuScreen* menu = Screens().GetActiveScreen<MainMenuScreen>("MainMenu");
        ASSERT_NE(menu, nullptr);
        auto shade = [&](const char* name) -> GameObject* {
            std::vector<Image*> images;
            menu->Owner().FindAllInChildren<Image>(images);
            for (Image* i : images)
                if (i->Owner().Name() == name) return &i->Owner();
            ADD_FAILURE() << "no " << name;
            return nullptr;
        };
        PixelBox top{}, bottom{};
        GameObject* topShade = shade("TopShade");
        GameObject* bottomShade = shade("BottomShade");
        ASSERT_TRUE(topShade && bottomShade && BoxOf(*topShade, top) && BoxOf(*bottomShade, bottom));
        EXPECT_TRUE(top.top >= h && top.left <= 0 && top.right >= w)
            << "the title's shade ends below the top";
        EXPECT_TRUE(bottom.bottom <= 0 && bottom.left <= 0 && bottom.right >= w)
            << "the buttons' shade ends above the bottom";
        EXPECT_GT(top.bottom, bottom.top) << "the shades leave the middle clear";

        for (const char* key : dimmed) {
            Screens().HideAllScreensImmediately({});
            world->StepFrames(1);
            std::any data;
            if (std::string_view(key) == "Character") data = SkinManager::Instance()->GetWinSkin();
            AnimatedScreen* screen = Screens().ShowScreen(key, std::move(data));
            ASSERT_NE(screen, nullptr) << key;
            world->StepFrames(1);  // the show's first frame: the screen grows in from 0.9 of its size
            std::vector<Image*> images;
            screen->Owner().FindAllInChildren<Image>(images);
            GameObject* backdrop = nullptr;
            for (Image* i : images)
                if (i->Owner().Name() == "Backdrop") backdrop = &i->Owner();
            ASSERT_NE(backdrop, nullptr) << key;
            PixelBox b{};
            ASSERT_TRUE(BoxOf(*backdrop, b));
            EXPECT_TRUE(b.left <= 0 && b.bottom <= 0 && b.right >= w && b.top >= h)
                << key << "'s dim spans x " << b.left << ".." << b.right << ", y " << b.bottom << ".."
                << b.top << " on a " << w << "x" << h << " screen";
        }
        TearDown();
    }
}

// A playable track's card: under the name, the "HARD" tag (hard tracks only), then the stars, then the
// best score, side by side, the first of them starting where the name starts.
TEST_F(ScreenLayout, ATrackCardsSecondRowStartsUnderTheNameAndNothingInItOverlaps) {
    StartOn(kShapes[0]);
    for (const LevelDatasetPtr& track : LevelsSystem::Instance()->LevelDatasets())
        if (track) track->TrySaveNewScore(Prefs(), 1234);  // open, with a best score to show
    LevelsSystem::Instance()->UpdateClosedRef();
    AnimatedScreen* screen = Screens().ShowScreen("Tracks", {});
    ASSERT_NE(screen, nullptr);
    Seconds(1.5f);  // the list is built over frames
    std::vector<TrackBlock*> blocks;
    screen->Owner().FindAllInChildren<TrackBlock>(blocks);
    ASSERT_GE(blocks.size(), 8u);
    int hard = 0;
    for (TrackBlock* block : blocks) {
        const TrackBlock::Parts& p = block->GetParts();
        ASSERT_TRUE(p.songNameText && p.starsObject);
        SCOPED_TRACE(p.songNameText->Text());
        PixelBox name{};
        ASSERT_TRUE(BoxOf(p.songNameText->Owner(), name));
        std::vector<PixelBox> row;
        for (GameObject* o : {p.isHardObject, p.starsObject, p.scoreRecordObject}) {
            if (!o || !o->ActiveInHierarchy()) continue;
            PixelBox b{};
            ASSERT_TRUE(BoxOf(*o, b)) << o->Name();
            row.push_back(b);
        }
        hard += p.isHardObject ? 1 : 0;
        ASSERT_FALSE(row.empty());
        EXPECT_NEAR(row.front().left, name.left, 6) << "the row starts where the name starts";
        for (size_t i = 1; i < row.size(); ++i)
            EXPECT_GE(row[i].left, row[i - 1].right) << "part " << i << " overlaps the one before it";
    }
    EXPECT_GT(hard, 0) << "the catalogue has hard tracks to show the tag";
}

}  // namespace
}  // namespace sb
