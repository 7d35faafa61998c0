// The assets the game ships validate clean, and the catalogue and the skin list have the shape the
// menus rely on: a free, easy first track, priced tracks in both payment modes, some hard ones, and
// skins for every place they are obtained and every way they are paid.
#include <gtest/gtest.h>

#include <set>

#include "content/AssetValidator.h"
#include "economy/SkinCollection.h"
#include "economy/SkinSettings.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/LevelsCollection.h"
#include "platform/assets/AssetDatabase.h"

namespace sb {
namespace {

TEST(ShippedContent, ValidatesClean) {
    for (const AssetError& p : FindAssetProblems(SKYBEAT_TEST_ASSETS))
        ADD_FAILURE() << p.Message();
}

class ShippedCatalogues : public ::testing::Test {
protected:
    template <class T>
    std::shared_ptr<const T> Load(const std::string& path) {
        auto r = db_.Load<T>(AssetRef(path));
        EXPECT_TRUE(r.Ok()) << (r.Ok() ? "" : r.Error().Message());
        return r.Ok() ? r.Value() : nullptr;
    }
    AssetDatabase db_{SKYBEAT_TEST_ASSETS, {.mode = AssetWorker::Mode::Inline}};
};

TEST_F(ShippedCatalogues, TracksStartFreeAndEasyThenCost) {
    auto catalogue = Load<LevelsCollection>("Levels/LevelsCollection.json");
    ASSERT_TRUE(catalogue);
    ASSERT_GE(catalogue->LevelDatasets.size(), 8u);
    std::set<PaymentMode> modes;
    int hard = 0;
    for (size_t i = 0; i < catalogue->LevelDatasets.size(); ++i) {
        auto track = Load<LevelDataset>(catalogue->LevelDatasets[i].Path());
        ASSERT_TRUE(track);
        if (i == 0) {
            EXPECT_EQ(track->SongDifficulty, SongDifficulty::Easy);
            EXPECT_EQ(track->Cost, 0);
            continue;
        }
        EXPECT_GT(track->Cost, 0) << track->SongName;
        modes.insert(track->PaymentMode);
        hard += track->SongDifficulty == SongDifficulty::Hard;
    }
    EXPECT_EQ(modes.size(), 2u) << "tracks for coins and for rewarded adverts";
    EXPECT_GE(hard, 1);
}

TEST_F(ShippedCatalogues, SkinsCoverEveryPlaceAndPayment) {
    auto skins = Load<SkinCollection>("Skins/SkinCollection.json");
    ASSERT_TRUE(skins);
    EXPECT_GE(skins->SkinSettings.size(), 12u);
    std::set<PlaceClaim> places;
    std::set<PaymentMode> modes;
    for (const AssetRef& ref : skins->SkinSettings) {
        auto skin = Load<SkinSettings>(ref.Path());
        ASSERT_TRUE(skin);
        places.insert(skin->PlaceClaim());
        modes.insert(skin->PaymentMode());
        if (skin->PlaceClaim() == PlaceClaim::Shop && !skin->IsOpenInAsset()) {
            EXPECT_GT(skin->Cost(), 0) << ref.Path();
        }
    }
    EXPECT_EQ(places.size(), 3u);
    EXPECT_EQ(modes.size(), 2u);
}

}  // namespace
}  // namespace sb
