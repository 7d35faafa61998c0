/*
 * Finds a track's GUID from its place in the catalogue by loading the shipped collection, then the
 * player's own, and listing the GUID of each entry that loads. The list is built afresh on every
 * call, so a number follows the catalogue as it stands at that moment.
 */
#include "app/CatalogueTrackNumber.h"

#include <set>
#include <vector>

#include "content/GameContentService.h"
#include "content/LoaderScene.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/LevelsCollection.h"
#include "levels/PlayerCatalogue.h"
#include "platform/assets/AssetDatabase.h"

namespace sb {

std::optional<std::string> CatalogueTrackGuid(World& world, int number, std::string& error) {
    GameContentService* content = GameContentService::Of(world);
    if (!content || !content->Assets()) {
        error = "--track-index: the game's content is not set up";
        return std::nullopt;
    }
    AssetDatabase& assets = *content->Assets();
    // The GUIDs in the order the levels system lists them; a player track whose GUID is taken is left
    // out there too.
    std::vector<std::string> guids;
    std::set<std::string, std::less<>> seen;
    // Both collections share one set of seen GUIDs, so the earlier entry keeps its place: shipped
    // A, B and own B, C give A, B, C, and number 3 is C.
    auto addAll = [&](const LevelsCollection& collection) {
        for (const AssetRef& ref : collection.LevelDatasets) {
            if (ref.Empty()) continue;
            auto track = assets.Load<LevelDataset>(ref);
            if (!track || !seen.insert(track.Value()->GUID).second) continue;
            guids.push_back(track.Value()->GUID);
        }
    };
    if (auto shipped = assets.Load<LevelsCollection>(AssetRef(std::string(kLevelsCollectionAsset))))
        addAll(*shipped.Value());
    if (auto own = PlayerCatalogue::Load(assets)) addAll(*own);
    // Without the lower bound, 0 would pass the size test and then wrap round to a huge index.
    if (number >= 1 && size_t(number) <= guids.size()) return guids[size_t(number) - 1];
    const size_t n = guids.size();
    error = "--track-index: there is no track " + std::to_string(number) + ": the catalogue has " +
            std::to_string(n) + (n == 1 ? " track" : " tracks") +
            (n == 0 ? "" : ", numbered 1 to " + std::to_string(n));
    return std::nullopt;
}

}  // namespace sb
