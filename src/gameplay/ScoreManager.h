// The score of one run: points, the combo that rewards consecutive Perfect landings, the run's
// normalised progress toward the track's maximum score and the star rating derived from it. Every
// scoring event raises OnAddScoreNormalized(progress), then OnAddScore(score, type, combo, state).
//
// Rating: the threshold index is 0 before the first event and 1 after it; it rises by at most one step
// per event while the progress is strictly above the next threshold (0.2, 0.5, 0.8), so `state`
// (index - 2) reads -1 while no star is earned and 0, 1, 2 for one, two, three stars. A Perfect earns
// the combo and raises it, a Great earns 1 and resets it, a score ball earns 1 and leaves it.
//
// A scene singleton (the newest wins); a reload makes a fresh one, so every run starts from zero. The
// score saturates at the 32-bit ceiling. Main thread only.
#pragma once
#include <cstdint>
#include <string_view>

#include "game/Singleton.h"
#include "gameplay/ScoreType.h"
#include "platform/core/Event.h"

namespace sb {

class PreferencesStore;

class ScoreManager final : public Singleton<ScoreManager> {
public:
    Event<int32_t, ScoreType, int32_t, int32_t> OnAddScore;  // (scoreAmount, scoreType, combo, state)
    Event<float> OnAddScoreNormalized;                       // progress 0..1

    int32_t ScoreAmount() const { return _scoreAmount; }
    int32_t MaxScore() const { return _maxScore; }
    // The index of the highest star earned: -1 for none, 0..2; -2 before the first event.
    int32_t ScoreState() const { return _scoreStateIndex - 2; }
    int32_t Combo() const { return _combo; }
    float Progress() const { return _interpolate; }

    void AddScore(ScoreType scoreType);
    // The maximum score: 16 points per designed platform.
    void SetLevelMaxScores(int32_t count);

    // The stored best score of a track and, in `starIndex`, its stars (see RecordRating.h).
    static int32_t GetRecordScore(const PreferencesStore& prefs, int32_t countMaxScore,
                                  std::string_view keyGUID, int32_t& starIndex);

    std::string_view TypeName() const override { return "ScoreManager"; }

protected:
    void Awake() override { Singleton<ScoreManager>::Awake(); }

private:
    int32_t _scoreAmount = 0;
    int32_t _combo = 1;
    int32_t _maxScore = 0;
    float _interpolate = 0;
    int32_t _scoreStateIndex = 0;
};

}  // namespace sb
