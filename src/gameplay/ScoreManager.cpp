/*
 * Keeps a run's score, combo and star progress and announces each scoring event. AddScore updates
 * score and progress before raising the events and changes the combo only afterwards, so listeners
 * see the combo a Perfect was paid with. SetLevelMaxScores has to come first, because progress
 * stays 0 without a maximum.
 */
#include "gameplay/ScoreManager.h"

#include <algorithm>
#include <limits>

#include "gameplay/RecordRating.h"

namespace sb {
namespace {

int32_t SaturatingAdd(int32_t a, int32_t b) {
    // The 64-bit sum of two 32-bit values cannot overflow, so the clamp sees the true result.
    const int64_t sum = int64_t{a} + int64_t{b};
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void ScoreManager::AddScore(ScoreType scoreType) {
    _scoreAmount = SaturatingAdd(_scoreAmount, scoreType == ScoreType::Perfect ? _combo : 1);
    _interpolate =
        _maxScore > 0
            ? std::clamp(static_cast<float>(_scoreAmount) / static_cast<float>(_maxScore), 0.0f, 1.0f)
            : 0.0f;
    OnAddScoreNormalized.Raise(_interpolate);
    // One step per event: at index 1, a jump to progress 0.6 gives index 2, and index 3 waits for
    // the next event. The bound check stops reads past the last threshold.
    if (_scoreStateIndex < 4 && kScoreStates[_scoreStateIndex] < _interpolate) ++_scoreStateIndex;
    const int32_t comboBefore = _combo;
    OnAddScore.Raise(_scoreAmount, scoreType, comboBefore, _scoreStateIndex - 2);
    switch (scoreType) {
        case ScoreType::Perfect:
            _combo = SaturatingAdd(_combo, 1);
            break;
        case ScoreType::Great:
            _combo = 1;
            break;
        case ScoreType::Simple:
            break;
    }
}

void ScoreManager::SetLevelMaxScores(int32_t count) {
    _maxScore = CalculateMaxScore(count);
}

int32_t ScoreManager::GetRecordScore(const PreferencesStore& prefs, int32_t countMaxScore,
                                     std::string_view keyGUID, int32_t& starIndex) {
    return sb::GetRecordScore(prefs, countMaxScore, keyGUID, starIndex);
}

}  // namespace sb
