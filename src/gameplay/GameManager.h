// The hub of a run, one per level scene (scene singleton: the newest wins). It announces the turning
// points of a run as events (start, pre-finish, finish, fall, rescue on wings, respawn, pause, reload),
// shows and hides the screens that belong to them through the screen manager, keeps the count of wing
// rescues ("WINGS", default 1) and the vibration switch ("VIBRO", "True"/"False", default "True") in
// the preferences store, flags a lucky bonus ("LUCKY_BONUS" = 1) after every fifth won track, and
// restarts the game by loading the loader scene (build index 0).
//
// At creation: register, start the toolkit once, read the wings. On its first frame: put the screen
// manager's UI camera on the main camera's overlay stack, show "Ingame" then "MainMenu", and 0.1 s
// later "Lucky" when a bonus is pending. At most one wing rescue happens per run (the flag is reset by
// LevelStart only, not by a respawn), and only while a stored wing is left.
//
// Stored values are player-editable: a negative "WINGS" counts as 0 and a count at the 32-bit ceiling
// is not raised further; "VIBRO" reads as every switch of the game does (game/StoredSwitch.h: an
// unreadable value is on); each is logged. Main thread only.
//
// A run that is going on (from LevelStart or a respawn until its fall, its finish or a reload) pauses
// when the player leaves the game (focus lost, window minimised: AppPresence), as the pause button
// does, unless it is paused already; coming back leaves it paused for the player to resume.
#pragma once
#include <cstdint>
#include <string_view>

#include "game/Singleton.h"
#include "game/StoredSwitch.h"
#include "platform/core/Event.h"

namespace sb {

class PreferencesStore;

class GameManager final : public Singleton<GameManager> {
public:
    static constexpr std::string_view kWingsKey = "WINGS";
    static constexpr std::string_view kVibrationKey = kVibrationSwitchKey;
    static constexpr std::string_view kLuckyBonusKey = "LUCKY_BONUS";
    static constexpr std::string_view kNextStagePlacement = "NEXT_STAGE";
    static constexpr int kLoaderSceneIndex = 0;
    static constexpr float kBonusScreenDelay = 0.1f;
    static constexpr float kWinScreenDelay = 2.0f;

    Event<> OnReload;          // the game is about to reload
    Event<> OnLevelStart;      // the run starts (first tap)
    Event<> OnLevelFinish;     // the win screen has just been shown
    Event<> OnLevelPreFinish;  // the ball's next target is the finish platform
    Event<> OnSaveOnWings;     // a fall was rescued by a stored wing
    Event<> OnFall;            // a fall ended the run (lose screen shown)
    Event<> OnRespawn;         // the run goes on after the lose screen's paid continue
    Event<bool> OnPause;       // pause (true) or resume (false) requested

    // Stored wing rescues left.
    int32_t SaveWingCount() const { return _saveWingCount; }
    // The vibration switch, kept in the preferences store.
    bool Vibration() const;
    void SetVibration(bool on);

    // ---- the run ----
    // Hides the main menu and the shop, raises OnLevelStart.
    void LevelStart();
    void LevelPreFinish();
    // Plays the win sound; the win screen follows 2 s later.
    void LevelFinish();
    // A wing rescue (once per run, while a wing is stored) or the lose screen.
    void Fall();
    // Raises OnPause, then shows (pause) or hides (resume) "PauseScreen".
    void SetPause(bool isPause);
    bool RunGoingOn() const { return _runGoingOn; }
    bool Paused() const { return _paused; }
    void Respawn();
    // One more stored wing.
    void AddWing();

    // ---- leaving the run ----
    // Raises OnReload, ends every screen at once and loads the loader scene.
    void Reload();
    // Asks for an interstitial advert at `placement`, then reloads at once.
    void ReloadWithAd(std::string_view placement);
    // The win-skin screen when a skin is being won by progress, else the next track.
    void ShowCharacterScreen();

    std::string_view TypeName() const override { return "GameManager"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CheckBonusScreen();
    void ShowWinScreen();
    PreferencesStore* Prefs() const;
    void OnPresenceChanged(bool present);

    int32_t _saveWingCount = 1;
    bool _saveWingUsed = false;
    bool _runGoingOn = false;
    bool _paused = false;
    // The presence notice outlives every level scene, so the manager takes its listener back when it goes.
    ListenerToken _presenceListener = 0;
};

}  // namespace sb
