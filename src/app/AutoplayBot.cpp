#include "app/AutoplayBot.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "economy/CoinsManager.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/Platform.h"
#include "gameplay/PlayerInput.h"
#include "gameplay/PlayerMovement.h"
#include "gameplay/ScoreManager.h"
#include "levels/LevelsSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/screens/CharacterScreen.h"
#include "ui/screens/LoseScreen.h"
#include "ui/screens/LuckyButton.h"
#include "ui/screens/LuckyScreen.h"
#include "ui/screens/MainMenuScreen.h"
#include "ui/screens/Roulette.h"
#include "ui/screens/WinScreen.h"

namespace sb {
namespace {

constexpr float kFingerY = 400;           // where the steering finger rests, pixels from the bottom
constexpr Vector2 kStartArea{540, 1000};  // the main menu's start area, away from its buttons

// VmRSS of this process in KiB (0 where /proc is not there).
int64_t ResidentKiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %lld kB", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The active button named `name` under `screen`.
Button* NamedButton(const GameObject& screen, std::string_view name) {
    std::vector<Button*> buttons;
    screen.FindAllInChildren<Button>(buttons);
    for (Button* b : buttons)
        if (b->Owner().Name() == name && b->Owner().ActiveInHierarchy()) return b;
    return nullptr;
}

}  // namespace

AutoplayBot::AutoplayBot(AutoplaySkill skill, uint64_t seed) : skill_(skill), random_(seed) {}

void AutoplayBot::BeforeFrame(World& world) {
    if (tapFrames_ > 0) {  // a tap in progress: pressed one frame, released the next
        --tapFrames_;
        tracker_.Feed(world.Input(), tapFrames_ > 0, tapAt_);
        return;
    }
    if (Steering(world)) {
        Steer(world);
        return;
    }
    if (steering_) {
        Release(world);
        return;
    }
    if (!playerStarts_) tracker_.Feed(world.Input(), false, world.Input().pointerPosition);
    DriveScreens(world);
}

void AutoplayBot::Release(World& world) {
    steering_ = false;
    tracker_.Feed(world.Input(), false, {fingerX_, kFingerY});
}

void AutoplayBot::Steer(World& world) {
    InputState& in = world.Input();
    PlayerMovement* ball = world.FindFirst<PlayerMovement>();
    PlayerInput* steering = ball->Owner().Find<PlayerInput>();
    const float width = static_cast<float>(in.screenWidth);
    if (!steering_) {
        steering_ = true;
        fingerX_ = width / 2;
        tracker_.Feed(in, true, {fingerX_, kFingerY});  // the touch begins
        return;
    }
    Platform* next = ball->NextPlatform();
    if (next != seenTarget_.Get()) {
        seenTarget_ = next;
        if (skill_ == AutoplaySkill::Human) {
            std::uniform_int_distribution<int> reaction(kHumanReactionMin, kHumanReactionMax);
            std::normal_distribution<float> aim(0.0f, kHumanAimSpread);
            reactionLeft_ = reaction(random_);
            aimError_ = aim(random_);
        }
    }
    float pixels = 0;
    if (next && reactionLeft_ <= 0) {
        const float ballX = ball->GetTransform().Position().x;
        const float targetX = next->GetTransform().Position().x + aimError_;
        float aim = targetX;
        // Far from the aim: full reach toward that side, so the easing covers the distance in time.
        if (std::fabs(targetX - ballX) > kNear) aim = targetX > ballX ? steering->_maxX : steering->_minX;
        aim = std::clamp(aim, steering->_minX, steering->_maxX);
        pixels = (aim - steering->TargetX()) * width / steering->_sensativity;
    }
    if (reactionLeft_ > 0) --reactionLeft_;
    // The steering eases only on frames in which the finger moves: keep it moving by a pixel.
    if (std::fabs(pixels) < 1) pixels = (jiggle_ = -jiggle_);
    fingerX_ += pixels;
    tracker_.Feed(in, true, {fingerX_, kFingerY});
}

void AutoplayBot::TapAt(Vector2 screen) {
    tapAt_ = screen;
    tapFrames_ = 2;
    ++taps_;
}

// Taps `button` once it has stood still on screen for a moment, as a player reads before tapping.
bool AutoplayBot::TapButton(World&, Button* button) {
    if (!button || !button->Interactable()) {
        settleButton_ = nullptr;
        return false;
    }
    if (settleButton_.Get() != button) {
        settleButton_ = button;
        settleFrames_ = kScreenSettleFrames;
        return false;
    }
    if (--settleFrames_ > 0) return false;
    std::array<Vector2, 4> c{};
    if (!UiRect::Of(button->Owner()).ScreenCorners(c)) return false;
    TapAt((c[0] + c[2]) * 0.5f);
    settleButton_ = nullptr;
    return true;
}

void AutoplayBot::DriveScreens(World& world) {
    UiScreenManager* screens = UiScreenManager::Instance(world);
    if (!screens) return;
    if (auto* lose = screens->GetActiveScreen<LoseScreen>(LoseScreen::kKey)) {
        if (!continued_ && !lose->CountdownOver()) {
            if (TapButton(world, lose->ContinueButton())) continued_ = true;
        } else if (lose->CountdownOver() && TapButton(world, lose->ReloadButton()) && runActive_) {
            ended_ = EndRun(world, false);
        }
        return;
    }
    if (auto* win = screens->GetActiveScreen<WinScreen>(WinScreen::kKey)) {
        DriveWinScreen(world, win->Owner());
        return;
    }
    rouletteWait_ = -1;
    rouletteClaimed_ = false;
    noRewardFrames_ = 0;
    if (auto* lucky = screens->GetActiveScreen<LuckyScreen>(LuckyScreen::kKey)) {
        // The free box first, then close (further boxes cost an advert each).
        if (!luckyOpened_ && !lucky->Boxes().empty()) {
            LuckyButton* box = lucky->Boxes().front().Get();
            if (TapButton(world, box ? box->Owner().Find<Button>() : nullptr)) luckyOpened_ = true;
        } else {
            TapButton(world, lucky->GetParts().closeButton);
        }
        return;
    }
    luckyOpened_ = false;
    if (auto* character = screens->GetActiveScreen<CharacterScreen>(CharacterScreen::kKey)) {
        TapButton(world, character->GetParts().nextStageObject);
        return;
    }
    if (AtMainMenu(world) && playerStarts_) {
        if (world.Input().pointerPressedThisFrame) startTapped_ = true;  // the player's own tap
    } else if (AtMainMenu(world)) {
        // Tap the start area once the menu has been up a moment, and again now and then if it missed.
        if (++menuFrames_ % (2 * kScreenSettleFrames) == kScreenSettleFrames) {
            TapAt(kStartArea);
            startTapped_ = true;
        }
    } else {
        menuFrames_ = 0;
    }
}

// The roulette first: stop the arrow with its claim (an advert) and let the reward move the game on.
// Only when no reward comes (no advert to show) the win screen's own continue.
void AutoplayBot::DriveWinScreen(World& world, GameObject& win) {
    Roulette* roulette = win.FindInChildren<Roulette>();
    if (roulette && roulette->Rewarded()) return;  // the next screen follows by itself
    if (!roulette || (rouletteClaimed_ && ++noRewardFrames_ > kNoRewardFrames)) {
        TapButton(world, NamedButton(win, "Continue"));
        return;
    }
    if (rouletteClaimed_) return;
    const float x = roulette->X();
    const bool approaching = x < rouletteLastX_;
    rouletteLastX_ = x;
    Button* claim = roulette->ClaimButton();
    if (!claim || !claim->Interactable() || !claim->Owner().ActiveInHierarchy()) return;
    // Read the screen a moment first, as with every button.
    if (settleButton_.Get() != claim || settleFrames_ > 1) {
        TapButton(world, claim);
        return;
    }
    bool now = false;
    if (skill_ == AutoplaySkill::Perfect) {
        // The press lands a frame or two after it is decided: decide as the arrow runs into the
        // centre zone, so it stops inside it.
        now = approaching && Roulette::MultiplierAt(x, 0) == 5;
    } else {
        if (rouletteWait_ < 0)
            rouletteWait_ = std::uniform_int_distribution<int>(0, kHumanRouletteWaitMax)(random_);
        now = rouletteWait_-- == 0;
    }
    if (now && TapButton(world, claim)) rouletteClaimed_ = true;
}

// The steering is on in a run this bot started (a new ball's steering is on until its first frame
// switches it off).
bool AutoplayBot::Steering(World& world) const {
    PlayerMovement* ball = world.FindFirst<PlayerMovement>();
    PlayerInput* steering = ball ? ball->Owner().Find<PlayerInput>() : nullptr;
    return steering && steering->Enabled() && (runActive_ || startTapped_);
}

bool AutoplayBot::AtMainMenu(World& world) const {
    UiScreenManager* screens = UiScreenManager::Instance(world);
    auto* menu = screens ? screens->GetActiveScreen<MainMenuScreen>(MainMenuScreen::kKey) : nullptr;
    return menu && menu->IsActive() && !menu->Leaving() && !runActive_;
}

void AutoplayBot::BeginRun(World& world) {
    runActive_ = true;
    startTapped_ = false;
    continued_ = false;
    runStartVirtual_ = world.Time().time;
    runStartWall_ = WallSeconds();
    startCounters_ = world.Counters();
    startResidentKiB_ = ResidentKiB();
}

AutoplayRun AutoplayBot::EndRun(World& world, bool won) {
    runActive_ = false;
    AutoplayRun r;
    r.won = won;
    r.continued = continued_;
    if (const LevelsSystem* levels = LevelsSystem::Instance(); levels && levels->CurrentLevelDataset()) {
        r.trackName = levels->CurrentLevelDataset()->SongName;
        r.trackGuid = levels->CurrentLevelDataset()->GUID;
    }
    if (const ScoreManager* score = ScoreManager::Instance()) {
        r.score = score->ScoreAmount();
        r.stars = std::max(0, score->ScoreState() + 1);
    }
    if (PlayerMovement* ball = world.FindFirst<PlayerMovement>()) {
        r.perfect = ball->Stats().perfect;
        r.great = ball->Stats().great;
        r.missed = ball->Stats().missed;
    }
    if (const CoinsManager* coins = CoinsManager::Instance()) r.coins = coins->CoinsAmount();
    r.virtualSeconds = world.Time().time - runStartVirtual_;
    r.wallSeconds = WallSeconds() - runStartWall_;
    r.atStart = startCounters_;
    r.residentKiB = startResidentKiB_;
    return r;
}

std::optional<AutoplayRun> AutoplayBot::AfterFrame(World& world) {
    if (!runActive_ && Steering(world)) BeginRun(world);
    UiScreenManager* screens = UiScreenManager::Instance(world);
    auto* win = screens ? screens->GetActiveScreen<WinScreen>(WinScreen::kKey) : nullptr;
    if (runActive_ && win) won_ = EndRun(world, true);
    if (won_) {
        Roulette* roulette = win ? win->Owner().FindInChildren<Roulette>() : nullptr;
        if (roulette && roulette->Rewarded()) {
            won_->rouletteMultiplier = roulette->XMultiplier();
            won_->rouletteCoins =
                int32_t(std::clamp<int64_t>(int64_t(roulette->XMultiplier()) * roulette->ClaimsCoins(), 0,
                                            std::numeric_limits<int32_t>::max()));
        }
        if (!win || (roulette && roulette->Rewarded())) {
            if (const CoinsManager* coins = CoinsManager::Instance()) won_->coins = coins->CoinsAmount();
            ended_ = std::move(won_);
            won_.reset();
        }
    }
    std::optional<AutoplayRun> out;
    out.swap(ended_);
    return out;
}

}  // namespace sb
