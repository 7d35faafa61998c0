/*
 * Holds the fixed tuning values of the three difficulties and hands out the set for the one asked
 * for. The sets are constants with static storage, so a returned reference stays valid for the
 * whole run and callers need not copy it.
 */
#include "trackgen/gen/DifficultyProfile.h"

namespace sb::trackgen {

const DifficultyProfile& DifficultyProfile::For(SongDifficulty difficulty) {
    // The time limit can outweigh the beat limit on fast music: at 240 bpm a beat lasts 0.25 s, so
    // 0.6 s rounds up to 3 beats, more than the 2 required. Crossing the lane from -1.2 to 1.2
    // takes at least three steps of 0.9.
    static constexpr DifficultyProfile kEasy{.minGapBeats = 2,
                                             .minJumpSeconds = 0.6,
                                             .maxShift = 0.9f,
                                             .lane = 1.2f,
                                             .reachUse = 0.5f,
                                             .rideBeats = 4,
                                             .swayAmplitude = 0.5f,
                                             .movedShare = 0.3,
                                             .busyTailShare = 0.0,
                                             .scoreBallShare = 0.6,
                                             .scoredShare = 0.25};
    // Shares its beat limit with Hard, so the time limit is what separates them: at 180 bpm a beat
    // lasts 0.33 s, which makes 0.4 s two beats here, while Hard's 0.3 s fits into one.
    static constexpr DifficultyProfile kNormal{.minGapBeats = 1,
                                               .minJumpSeconds = 0.4,
                                               .maxShift = 1.5f,
                                               .lane = 1.7f,
                                               .reachUse = 0.65f,
                                               .rideBeats = 3,
                                               .swayAmplitude = 0.8f,
                                               .movedShare = 0.5,
                                               .busyTailShare = 0.06,
                                               .scoreBallShare = 0.5,
                                               .scoredShare = 0.3};
    // The largest step, 2.4, is more than half the lane's width of 4.0, so two jumps can cross it.
    // The busy tail share does not follow the trend of the other values: it is zero here as on
    // Easy.
    static constexpr DifficultyProfile kHard{.minGapBeats = 1,
                                             .minJumpSeconds = 0.3,
                                             .maxShift = 2.4f,
                                             .lane = 2.0f,
                                             .reachUse = 0.8f,
                                             .rideBeats = 2,
                                             .swayAmplitude = 1.0f,
                                             .movedShare = 0.7,
                                             .busyTailShare = 0.0,
                                             .scoreBallShare = 0.4,
                                             .scoredShare = 0.35};
    switch (difficulty) {
        case SongDifficulty::Easy:
            return kEasy;
        case SongDifficulty::Normal:
            return kNormal;
        case SongDifficulty::Hard:
            return kHard;
    }
    // Reached only by a value outside the three enumerators. With no default case in the switch,
    // compilers can warn when a new difficulty is left out.
    return kNormal;
}

}  // namespace sb::trackgen
