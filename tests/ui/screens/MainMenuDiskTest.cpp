// The main menu's promotional disc: it offers one locked advert-priced track after the first, shows up
// a second after the menu (scale 0 to 1 over 1 s), and one rewarded advert opens, picks and starts
// that track. With every such track open it is never shown.
#include <memory>
#include <set>
#include <string>

#include "ShippedGameScene.h"
#include "gameplay/LevelDataset.h"
#include "platform/ui/Label.h"
#include "ui/screens/RWDisk.h"

namespace sb {
namespace {

class MainMenuDisk : public test::ShippedGameScene {
protected:
    RWDisk* Disk() { return world->FindFirst<RWDisk>(); }
    float Scale() { return Disk()->GetTransform().LocalScale().x; }
    // The shipped tracks after the first that are priced in adverts.
    std::set<std::string> AdvertTracks() {
        std::set<std::string> guids;
        const auto& catalogue = LevelsSystem::Instance()->LevelDatasets();
        for (size_t i = 1; i < catalogue.size(); ++i)
            if (catalogue[i] && catalogue[i]->PaymentMode == PaymentMode::RWs)
                guids.insert(catalogue[i]->GUID);
        return guids;
    }
};

TEST_F(MainMenuDisk, OffersALockedAdvertTrackAndOneAdvertStartsIt) {
    Start();
    ASSERT_TRUE(Screens().IsScreenActive("MainMenu"));
    ASSERT_NE(Disk(), nullptr) << "the disc sits in the main menu";
    ASSERT_NE(Disk()->Offered(), nullptr);
    const std::shared_ptr<const LevelDataset> track = Disk()->Offered();
    const LevelDataset& offered = *track;
    EXPECT_TRUE(AdvertTracks().contains(offered.GUID)) << offered.SongName;
    EXPECT_EQ(Disk()->Owner().FindInChildren<Label>()->Text(), offered.SongName);
    EXPECT_EQ(Scale(), 0.0f) << "hidden for its first second";
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    Tap(Disk()->Owner());
    EXPECT_EQ(OnDisk().GetInt(offered.GUID, 0), 1);
    EXPECT_EQ(OnDisk().GetString("SELECTED_LEVEL", ""), offered.GUID);
    world->StepFrames(2);
    StepUntilLevelScene();
    EXPECT_EQ(LevelsSystem::Instance()->CurrentLevelDataset()->GUID, offered.GUID);
    EXPECT_TRUE(Screens().IsScreenActive("MainMenu")) << "the new scene opens on the menu";
}

TEST_F(MainMenuDisk, WithEveryAdvertTrackOpenItIsNeverShown) {
    Start();
    const std::set<std::string> guids = AdvertTracks();
    ASSERT_FALSE(guids.empty());
    world.reset();
    Seed([&](PreferencesStore& s) {
        for (const std::string& guid : guids)
            s.SetInt(guid, 1);
    });
    Start();
    ASSERT_NE(Disk(), nullptr);
    Seconds(3);
    EXPECT_EQ(Disk()->Offered(), nullptr);
    EXPECT_EQ(Scale(), 0.0f);
    // Unseen, it takes no touch: a tap where it would stand starts the run.
    Tap(Disk()->Owner());
    Seconds(1);
    EXPECT_FALSE(Screens().IsScreenActive("MainMenu"));
}

}  // namespace
}  // namespace sb
