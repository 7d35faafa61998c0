// The autoplay bot: plays the game as a player would, through the engine's input only. Before every
// frame it writes the first touch of the world's input (a press, drags, a release), steering the ball
// toward the next platform's x through the steering's drag, and taps the screens' buttons: the main
// menu's start area, the win screen's roulette (its claim stops the arrow and takes the advert's
// reward; the win screen's continue only when no reward comes), the character screen's continue, the
// lucky boxes' free box and their close, and on the lose screen the paid continue once per run, else
// the reload. After every frame it notes what the run did, and hands back one record per finished
// run: a won run once its roulette reward is in the wallet (or the win screen closed without one), a
// lost run at the reload.
//
// Perfect aims at the platform's centre from the moment it becomes the target, and stops the roulette
// as its arrow runs into the x5 zone; Human waits a reaction time before turning to a new target and
// aims off by a seeded random error, so it lands Great now and then and sometimes misses, and stops
// the roulette after a seeded wait, wherever the arrow is. The same seed gives the same touches frame
// for frame.
#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Counters.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"

namespace sb {

class Button;
class GameObject;
class Platform;
class World;

enum class AutoplaySkill { Perfect, Human };

struct AutoplayRun {
    std::string trackName;
    std::string trackGuid;
    bool won = false;
    int32_t score = 0;
    int32_t stars = 0;
    int32_t perfect = 0;
    int32_t great = 0;
    int32_t missed = 0;
    int32_t coins = 0;               // the wallet when the run ended (after the roulette's reward)
    int32_t rouletteMultiplier = 0;  // the win screen's roulette: the multiplier taken (0: none)
    int32_t rouletteCoins = 0;       // ... and the coins it added
    bool continued = false;          // the lose screen's paid continue was taken
    double virtualSeconds = 0;       // from the run's start to its end, on the game's clock
    double wallSeconds = 0;
    // The engine's counters and the process's resident memory as the run started (the level scene
    // freshly built for its track): equal for a track's every visit when nothing leaks.
    EngineCounters atStart;
    int64_t residentKiB = 0;
};

class AutoplayBot {
public:
    static constexpr float kNear = 0.3f;            // closer than this to the aim: drag straight at it
    static constexpr int kScreenSettleFrames = 45;  // a screen's button is tapped once shown this long
    static constexpr float kHumanAimSpread = 0.3f;  // standard deviation of the human's aim, units
    static constexpr int kHumanReactionMin = 4;     // frames before the human turns to a new target
    static constexpr int kHumanReactionMax = 16;
    static constexpr int kHumanRouletteWaitMax = 132;  // frames: a sweep there and back
    static constexpr int kNoRewardFrames = 60;  // a claim without a reward this long: take the continue

    AutoplayBot(AutoplaySkill skill, uint64_t seed);

    // Call before every frame: writes the frame's touch.
    void BeforeFrame(World& world);
    // Call after every frame: notes the run's progress; returns a record when a run has just ended.
    std::optional<AutoplayRun> AfterFrame(World& world);

    // The main menu is up with no run in progress (the place between two runs).
    bool AtMainMenu(World& world) const;
    // The player starts each run with a tap of their own (in the browser the sound may start only on a
    // touch): at the main menu the bot taps nothing and leaves the frame's touches as they came.
    void LeaveStartToPlayer() { playerStarts_ = true; }
    int64_t Taps() const { return taps_; }

private:
    bool Steering(World& world) const;
    void Steer(World& world);
    void DriveScreens(World& world);
    void DriveWinScreen(World& world, GameObject& win);
    bool TapButton(World& world, Button* button);
    void TapAt(Vector2 screen);
    void Release(World& world);
    void BeginRun(World& world);
    AutoplayRun EndRun(World& world, bool won);

    AutoplaySkill skill_;
    std::mt19937_64 random_;
    PointerTouchTracker tracker_;
    // The finger: held while steering, or for one frame of a tap.
    bool steering_ = false;
    float fingerX_ = 0;
    float jiggle_ = 1;
    int tapFrames_ = 0;  // frames of the tap left to hold
    Vector2 tapAt_;
    int64_t taps_ = 0;
    // The human's view of the target.
    Ref<Platform> seenTarget_;
    int reactionLeft_ = 0;
    float aimError_ = 0;
    // Screens.
    int settleFrames_ = 0;
    Ref<Button> settleButton_;
    int menuFrames_ = 0;
    bool luckyOpened_ = false;
    // The win screen's roulette.
    float rouletteLastX_ = 0;
    int rouletteWait_ = -1;  // the human's frames left before the claim (-1: not drawn yet)
    bool rouletteClaimed_ = false;
    int noRewardFrames_ = 0;
    // The run in progress.
    bool runActive_ = false;
    bool startTapped_ = false;
    bool playerStarts_ = false;
    bool continued_ = false;
    double runStartVirtual_ = 0;
    double runStartWall_ = 0;
    EngineCounters startCounters_;
    int64_t startResidentKiB_ = 0;
    std::optional<AutoplayRun> ended_;
    std::optional<AutoplayRun> won_;  // a won run waiting for its roulette's result
};

}  // namespace sb
