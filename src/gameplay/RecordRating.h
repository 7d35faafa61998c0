// A track's stored best score and its rating in stars: the record lives under "R" followed by the
// track's GUID, the maximum score of a track is 16 points per designed platform, and a record earns a
// star for each of the thresholds 20 %, 50 % and 80 % of that maximum it reaches. The run's score
// manager rates a run against the same thresholds; this is the reading of a stored record that the
// track asset and the track list need outside a run.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sb {

class PreferencesStore;

// Normalised progress thresholds; index i is reached at kScoreStates[i] (index 0 from the start).
inline constexpr float kScoreStates[4] = {0.0f, 0.2f, 0.5f, 0.8f};
inline constexpr int32_t kPointsPerPlatform = 16;

// "R" + GUID: the preferences key of a track's best score.
std::string RecordKey(std::string_view guid);

// The maximum score of a track with `platformCount` designed platforms (saturates, never overflows;
// 0 for a count of 0 or below).
int32_t CalculateMaxScore(int64_t platformCount);

// The stored best score of the track `keyGUID` (0 when absent) and, in `starIndex`, the highest
// threshold index it reaches against the maximum of `countMaxScore` platforms (0..3; 0 when the
// maximum is 0). A negative stored record rates as 0 stars.
int32_t GetRecordScore(const PreferencesStore& prefs, int64_t countMaxScore, std::string_view keyGUID,
                       int32_t& starIndex);

}  // namespace sb
