// One track, as stored in its track asset: title, music and cover (by reference), difficulty label,
// tempo and speed scale, style (by reference), price, the designed platforms in ascending Z, the score
// ball positions and the GUID that keys its saved progress. Geometry: the track scrolls at
// BPM / 60 * SpeedScale units per second, so a track-local z is reached z / speed seconds into the music.
// This is the asset's data; loading the music and the saved score work on top of it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/PaymentMode.h"
#include "gameplay/PlatformSetting.h"
#include "gameplay/SongDifficulty.h"
#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"
#include "platform/core/Math.h"

namespace sb {

class LevelDataset {
public:
    std::string SongName;
    AssetRef AudioClipRef;  // the music
    sb::SongDifficulty SongDifficulty = sb::SongDifficulty::Easy;
    AssetRef Sprite;         // cover picture; may be none
    float BPM = 120.0f;      // beats per minute, above 0
    int32_t SpeedScale = 4;  // track units per beat, 1 or more
    AssetRef StyleSettings;  // the track's style asset
    sb::PaymentMode PaymentMode = sb::PaymentMode::Coins;
    int32_t Cost = 0;                               // coins, or rewarded adverts to watch; 0 or more
    std::vector<PlatformSetting> PlatformSettings;  // at least one, Z strictly increasing
    std::vector<Vector3> ScoreBalls;                // track-local positions, z not decreasing
    std::string GUID;                               // unique, non-empty: the track's preferences key

    static LoadResult<LevelDataset> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const LevelDataset&) const = default;
};

}  // namespace sb
