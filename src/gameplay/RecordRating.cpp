/*
 * Turns a stored best score into a star index by dividing it by the maximum the platform count
 * allows and walking the thresholds upward. GetRecordScore reads under the key that RecordKey
 * builds and scales by CalculateMaxScore.
 */
#include "gameplay/RecordRating.h"

#include <algorithm>
#include <limits>

#include "platform/prefs/PreferencesStore.h"

namespace sb {

std::string RecordKey(std::string_view guid) {
    std::string key = "R";
    key += guid;
    return key;
}

int32_t CalculateMaxScore(int64_t platformCount) {
    if (platformCount <= 0) return 0;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Comparing with the quotient avoids forming a product that could overflow; counts above
    // 134217727 saturate.
    if (platformCount > kMax / kPointsPerPlatform) return static_cast<int32_t>(kMax);
    return static_cast<int32_t>(platformCount * kPointsPerPlatform);
}

int32_t GetRecordScore(const PreferencesStore& prefs, int64_t countMaxScore, std::string_view keyGUID,
                       int32_t& starIndex) {
    starIndex = 0;
    int32_t record = prefs.GetInt(RecordKey(keyGUID), 0);
    int32_t max = CalculateMaxScore(countMaxScore);
    // In single precision like the thresholds, so a record of exactly 20 % reaches the 0.2 threshold.
    float p = max > 0 ? std::clamp(static_cast<float>(record) / static_cast<float>(max), 0.0f, 1.0f) : 0.0f;
    for (int32_t i = 0; i < 4; ++i) {
        // The thresholds ascend, so the first one missed ends the search: 80 of 160 gives 0.5 and
        // index 2.
        if (kScoreStates[i] > p) break;
        starIndex = i;
    }
    return record;
}

}  // namespace sb
