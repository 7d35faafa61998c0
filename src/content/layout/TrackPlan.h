// The description of one track of the catalogue (tools/trackgen/tracks/<Name>.json): which music it
// is laid over, how hard it is, how fast it scrolls, what it costs and how it looks. The generator
// turns it and the music's beat grid into the track asset Levels/<Name>.json.
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/PaymentMode.h"
#include "gameplay/SongDifficulty.h"
#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"

namespace sb::layout {

struct TrackPlan {
    std::string name;      // the description's file stem: the track asset's name, and its GUID's source
    std::string music;     // file stem of assets/Music/<music>.beats.json
    std::string songName;  // title on the menus; empty: the music's title
    SongDifficulty difficulty = SongDifficulty::Easy;
    int32_t speedScale = 4;  // track units per beat
    PaymentMode paymentMode = PaymentMode::Coins;
    int32_t cost = 0;
    AssetRef style;     // Styles/<Style>.json
    AssetRef cover;     // none: the style's generated cover "Sprites/Cover/<Style>"
    uint32_t seed = 0;  // varies the layout without renaming the track

    static LoadResult<TrackPlan> FromJson(const nlohmann::json& json, const AssetSource& source);
};

}  // namespace sb::layout
