/*
 * Drives a level's run as a small state machine. Other code calls in at the turning points, and
 * each call updates the run flags, opens or closes screens and raises an event for listeners. The
 * going-on and paused flags together decide whether leaving the game pauses it. A win passes
 * through a delayed step before its screen appears, while a reload leaves the scene at once.
 * Screens, preferences and the other managers are looked up on each use, and a missing one drops
 * only the work that depends on it.
 */
#include "gameplay/GameManager.h"

#include <limits>
#include <string>

#include "economy/SkinManager.h"
#include "game/StoredSwitch.h"
#include "levels/LevelsSystem.h"
#include "platform/core/AppPresence.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenEngine.h"
#include "services/SoundManager.h"
#include "toolkit/TarnToolKit.h"
#include "ui/framework/UiScreenManager.h"

namespace sb {
namespace {

// Screen keys of the run.
constexpr std::string_view kIngame = "Ingame";
constexpr std::string_view kMainMenu = "MainMenu";
constexpr std::string_view kShop = "Shop";
constexpr std::string_view kWin = "Win";
constexpr std::string_view kLose = "Lose";
constexpr std::string_view kPauseScreen = "PauseScreen";
constexpr std::string_view kLucky = "Lucky";
constexpr std::string_view kCharacter = "Character";

// Callers must check for null; the lookup logs the missing manager so they need not.
UiScreenManager* Screens(World& world) {
    UiScreenManager* screens = UiScreenManager::Instance(world);
    if (!screens) Log::Error("GameManager: the scene has no screen manager");
    return screens;
}

}  // namespace

// ---- start-up -----------------------------------------------------------------------------------

void GameManager::Awake() {
    // Registration comes first, so the rest of the start-up runs with this manager already the
    // current instance.
    Singleton<GameManager>::Awake();
    TarnToolKit& toolkit = TarnToolKit::Instance(GetWorld());
    // The toolkit may already be running from an earlier scene, hence the check before starting
    // it.
    if (!toolkit.wasInitialized()) toolkit.Initilize(nullptr);
    // This 1 applies when there is no store at all; the default passed to GetInt covers a store
    // without the key.
    int32_t stored = 1;
    if (PreferencesStore* prefs = Prefs()) stored = prefs->GetInt(kWingsKey, 1);
    if (stored < 0) {
        Log::Warning("GameManager: the stored " + std::string(kWingsKey) + " " + std::to_string(stored) +
                     " is negative; it counts as 0");
        stored = 0;
    }
    _saveWingCount = stored;
    _presenceListener = AppPresence::Of(GetWorld()).OnChanged.Add(*this, &GameManager::OnPresenceChanged);
}

void GameManager::OnDestroy() {
    // The service is looked up again and may be gone by now, in which case there is no listener
    // left to remove.
    if (AppPresence* presence = GetWorld().Service<AppPresence>())
        presence->OnChanged.Remove(_presenceListener);
}

void GameManager::Start() {
    World& world = GetWorld();
    UiScreenManager* screens = Screens(world);
    if (Camera* main = Camera::Main(world)) {
        // The stack is emptied first so that it ends up holding just this scene's UI camera, or
        // nothing when there is none.
        main->ClearStack();
        if (Camera* ui = screens ? screens->UiCamera() : nullptr) main->AddToStack(*ui);
    }
    if (screens) {
        screens->ShowScreen(kIngame);
        screens->ShowScreen(kMainMenu);
    }
    Invoke(&GameManager::CheckBonusScreen, kBonusScreenDelay);
}

void GameManager::CheckBonusScreen() {
    PreferencesStore* prefs = Prefs();
    if (!prefs || prefs->GetInt(kLuckyBonusKey, 0) < 1) return;
    if (UiScreenManager* screens = Screens(GetWorld())) screens->ShowScreen(kLucky);
}

// ---- the run ------------------------------------------------------------------------------------

void GameManager::LevelStart() {
    // Each start makes a wing rescue available again and clears any pause carried over from
    // before.
    _saveWingUsed = false;
    _runGoingOn = true;
    _paused = false;
    if (UiScreenManager* screens = Screens(GetWorld())) {
        screens->HideScreen(kMainMenu);
        screens->HideScreen(kShop);
    }
    OnLevelStart.Raise();
}

void GameManager::LevelPreFinish() {
    OnLevelPreFinish.Raise();
}

void GameManager::LevelFinish() {
    // Cleared at once and not with the win screen, so leaving the game during the 2 s wait does
    // not bring up the pause screen.
    _runGoingOn = false;
    if (SoundManager* sound = SoundManager::Instance(GetWorld())) sound->PlaySound(SoundEnum::Win);
    Invoke(&GameManager::ShowWinScreen, kWinScreenDelay);
}

void GameManager::ShowWinScreen() {
    World& world = GetWorld();
    // Running tweens are cleared before the win screen is shown; done afterwards, this would also
    // stop those the screen had started.
    if (TweenEngine* tweens = TweenEngine::Of(world)) tweens->Clear();
    if (const LevelsSystem* levels = LevelsSystem::Instance()) {
        // In 64 bits: a hand-edited loop counter at the 32-bit ceiling must not overflow here.
        const int64_t index = levels->LevelIndex();
        // Index 4 gives 5 % 5 == 0 and sets the flag, as do 9 and 14. The lower bound matters for
        // -1, where the remainder is 0 as well.
        if (index >= 2 && (index + 1) % 5 == 0)
            if (PreferencesStore* prefs = Prefs()) prefs->SetInt(kLuckyBonusKey, 1);
    } else {
        Log::Error("GameManager: no levels system; the lucky bonus cannot be checked");
    }
    if (UiScreenManager* screens = Screens(world)) screens->ShowScreen(kWin);
    OnLevelFinish.Raise();
}

void GameManager::Fall() {
    // With 3 wings stored, the first fall leaves 2 and the run continues, so _runGoingOn stays
    // true. A second fall in that run goes on to the lose screen although wings remain.
    if (_saveWingCount >= 1 && !_saveWingUsed) {
        _saveWingCount -= 1;
        // Count and flag are both updated before the event, so listeners see the wing as already
        // spent.
        if (PreferencesStore* prefs = Prefs()) prefs->SetInt(kWingsKey, _saveWingCount);
        _saveWingUsed = true;
        OnSaveOnWings.Raise();
        return;
    }
    _runGoingOn = false;
    if (UiScreenManager* screens = Screens(GetWorld())) screens->ShowScreen(kLose);
    OnFall.Raise();
}

void GameManager::SetPause(bool isPause) {
    // Set before the event so that a listener asking Paused() gets the new state. Flag and event
    // take effect even without a screen manager.
    _paused = isPause;
    OnPause.Raise(isPause);
    UiScreenManager* screens = Screens(GetWorld());
    if (!screens) return;
    if (isPause)
        screens->ShowScreen(kPauseScreen);
    else
        screens->HideScreen(kPauseScreen);
}

void GameManager::Respawn() {
    // Fall cleared this flag; setting it again lets a loss of focus pause the continued run.
    _runGoingOn = true;
    _paused = false;
    OnRespawn.Raise();
}

void GameManager::AddWing() {
    // Adding 1 at the maximum would be signed overflow, which is undefined behaviour in C++.
    if (_saveWingCount == std::numeric_limits<int32_t>::max()) {
        Log::Warning("GameManager: the wing count is at its ceiling; no wing is added");
        return;
    }
    _saveWingCount += 1;
    if (PreferencesStore* prefs = Prefs()) prefs->SetInt(kWingsKey, _saveWingCount);
}

void GameManager::OnPresenceChanged(bool present) {
    // A return to the game is ignored here, and the _paused test keeps a second loss of focus from
    // raising OnPause again.
    if (!present && _runGoingOn && !_paused) SetPause(true);
}

// ---- leaving the run ----------------------------------------------------------------------------

void GameManager::Reload() {
    // Cleared first so that losing focus while the scene is being replaced cannot open the pause
    // screen.
    _runGoingOn = false;
    // Listeners are told while the screens and the scene are still in place.
    OnReload.Raise();
    World& world = GetWorld();
    if (UiScreenManager* screens = Screens(world)) screens->HideAllScreensImmediately({});
    world.LoadScene(kLoaderSceneIndex);
}

void GameManager::ReloadWithAd(std::string_view placement) {
    if (AdManager* ads = TarnToolKit::Instance(GetWorld()).adManager())
        ads->ShowInterstitialAd(placement);
    else
        Log::Warning("GameManager: the toolkit has no ad manager; reloading without an advert");
    Reload();
}

// Fetches the skin before closing the screens, then either shows it or moves on. Any missing piece
// (skin manager, win skin or screen manager) ends in the reload, so the player is not left without
// a way forward.
void GameManager::ShowCharacterScreen() {
    SkinSettingsPtr winSkin;
    if (const SkinManager* skins = SkinManager::Instance())
        winSkin = skins->GetWinSkin();
    else
        Log::Error("GameManager: no skin manager; no win skin can be shown");
    UiScreenManager* screens = Screens(GetWorld());
    if (screens) screens->HideAllScreensImmediately({});
    if (winSkin && screens)
        screens->ShowScreen(kCharacter, winSkin);
    else
        ReloadWithAd(kNextStagePlacement);
}

// ---- the switch and the store -------------------------------------------------------------------

bool GameManager::Vibration() const {
    // Without a store the switch counts as on, matching VibrationExtension::IsOn, and SetVibration
    // then has no effect.
    const PreferencesStore* prefs = Prefs();
    return !prefs || ReadStoredSwitch(*prefs, kVibrationKey);
}

void GameManager::SetVibration(bool on) {
    if (PreferencesStore* prefs = Prefs()) WriteStoredSwitch(*prefs, kVibrationKey, on);
}

// Logs on every call that finds no store, so callers only need to handle the null.
PreferencesStore* GameManager::Prefs() const {
    if (auto* service = GetWorld().Service<PreferencesService>()) return &service->Store();
    Log::Error("GameManager: the world has no preferences store");
    return nullptr;
}

}  // namespace sb
