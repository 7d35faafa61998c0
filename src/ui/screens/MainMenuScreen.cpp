/*
 * Connects the menu's buttons to the screens and adverts they open and keeps its own body in step
 * with them. OnDataSet builds the colour table that InitializeButtons then reads, so it has to run
 * first, and both need the parts from SetParts. The shop and the daily rewards receive this menu
 * as their data and can call back into DoNormalPosition and Check7Days. _isActive is false while
 * the body is moved aside for the shop, and leaving_ is set once the closing zoom begins; together
 * they decide how Hide and the main key behave.
 */
#include "ui/screens/MainMenuScreen.h"

#include "gameplay/GameManager.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelDataset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"
#include "services/SoundManager.h"
#include "toolkit/TarnToolKit.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/screens/LocalDateService.h"
#include "ui/screens/TapRect.h"

namespace sb {

namespace {

void Play(World& world, SoundEnum sound) {
    if (SoundManager* s = SoundManager::Instance(world)) s->PlaySound(sound);
}

}  // namespace

void MainMenuScreen::SetParts(const Parts& parts) {
    _bodyTransform = Ref<UiRect>(parts.bodyTransform);
    _songNameText = Ref<Label>(parts.songNameText);
    _difficultyText = Ref<Label>(parts.difficultyText);
    _wingButtonObject = Ref<GameObject>(parts.wingButtonObject);
    _7daysButtonObject = Ref<GameObject>(parts.sevenDaysButtonObject);
    _tracksButtonTransform = Ref<UiRect>(parts.tracksButtonTransform);
    _alert7Days = Ref<GameObject>(parts.alert7Days);
    _canvasGroup = Ref<UiGroup>(parts.canvasGroup);
    _difficultyColors = parts.difficultyColors;
    wingButton_ = Ref<Button>(parts.wingButton);
    tracksButton_ = Ref<Button>(parts.tracksButton);
    shopButton_ = Ref<Button>(parts.shopButton);
    sevenDaysButton_ = Ref<Button>(parts.sevenDaysButton);
    tapRect_ = Ref<TapRect>(parts.tapRect);
}

void MainMenuScreen::OnDataSet(const std::any&) {
    _diffColorMap.clear();
    // Keyed by the difficulty's text, the same ToString result that the label shows; if a
    // difficulty is listed twice, the later colour wins.
    for (const DifficultyColor& entry : _difficultyColors)
        _diffColorMap.insert_or_assign(std::string(ToString(entry.SongDifficulty)), entry.Color);
    const GameManager* game = GameManager::Instance();
    // The advert for a wing is offered only to a player with none saved; without a game manager
    // the button stays hidden.
    if (GameObject* wing = _wingButtonObject.Get()) wing->SetActive(game && game->SaveWingCount() <= 0);
}

void MainMenuScreen::InitializeButtons() {
    // Everything below runs once per screen object, so the track name and difficulty are those of
    // the first opening.
    if (wired_) return;
    wired_ = true;
    if (Button* b = wingButton_.Get()) b->OnClick().Add(*this, [this] { WingsRW(); });
    if (Button* b = tracksButton_.Get()) b->OnClick().Add(*this, [this] { OpenTracks(); });
    if (Button* b = shopButton_.Get()) b->OnClick().Add(*this, [this] { OpenShop(); });
    if (Button* b = sevenDaysButton_.Get()) b->OnClick().Add(*this, [this] { Open7Days(); });

    const LevelConfig* config = LevelConfig::Instance();
    if (const LevelDataset* track =
            config && config->LevelDataset() ? config->LevelDataset().get() : nullptr) {
        if (Label* name = _songNameText.Get()) name->SetText(track->SongName);
        const std::string_view difficulty = ToString(track->SongDifficulty);
        if (Label* text = _difficultyText.Get()) {
            text->SetText(difficulty);
            auto it = _diffColorMap.find(difficulty);
            if (it != _diffColorMap.end())
                text->SetColor(it->second);
            else
                Log::Error("MainMenuScreen: no colour for the difficulty " + std::string(difficulty) +
                           "; the template's colour is kept");
        }
    }
    Check7Days();
}

// Sets the daily rewards button and its badge from the saved claim count and last claim date. It
// can run again at any time: each pass first removes the pulse that an earlier one started.
void MainMenuScreen::Check7Days() {
    World& world = GetWorld();
    auto* prefs = world.Service<PreferencesService>();
    const int32_t claimed = prefs ? prefs->Store().GetInt(kDailyCountKey, 0) : 0;
    // Once all prizes are claimed the button goes for good, and the date no longer matters.
    if (claimed > kDailyPrizes - 1) {
        if (GameObject* button = _7daysButtonObject.Get()) button->SetActive(false);
        return;
    }
    GameObject* badge = _alert7Days.Get();
    if (!badge) return;
    Transform& t = badge->GetTransform();
    // The pulse loops without end, so it has to be stopped before either branch; otherwise
    // repeated calls would stack tweens on one transform, or keep one running on a hidden badge.
    TweenEngine::Install(world).KillTweensOf(t);
    const std::string last = prefs ? prefs->Store().GetString(kLastDateKey, "") : std::string();
    // Compares dates as text, so the stored date must be written in this same format. Any
    // difference counts as a new day, including a device clock set back.
    if (last != LocalDateService::Of(world).Now().Format("dd/MM/yyyy")) {
        badge->SetActive(true);
        // A pulse stopped midway leaves the badge partly enlarged; the new one has to start from
        // normal size.
        t.SetLocalScale({1, 1, 1});
        tweens::ScaleTo(t, kBadgeScale, kBadgeHalfCycle).SetLoops(kEndlessLoops, LoopType::Yoyo);
    } else {
        badge->SetActive(false);
    }
}

void MainMenuScreen::WingsRW() {
    World& world = GetWorld();
    Play(world, SoundEnum::UI);
    AdManager* ads = TarnToolKit::Instance(world).adManager();
    if (!ads) {
        Log::Warning("MainMenuScreen: the toolkit has no ad manager; no wing for an advert");
        return;
    }
    Ref<MainMenuScreen> self(this);
    ads->ShowRewardedAd(
        kWingsPlacement,
        [self] {
            // The wing is the player's even when the menu has gone meanwhile.
            if (GameManager* game = GameManager::Instance()) game->AddWing();
            // OnDataSet's test is not repeated while the menu stays open, so the button is hidden
            // here by hand.
            if (MainMenuScreen* menu = self.Get())
                if (GameObject* wing = menu->_wingButtonObject.Get()) wing->SetActive(false);
        },
        nullptr);
}

void MainMenuScreen::OpenTracks() {
    World& world = GetWorld();
    Play(world, SoundEnum::Shop);
    if (UiRect* tracks = _tracksButtonTransform.Get()) {
        Ref<UiRect> rect(tracks);
        // The button slides aside while the track list is already opening, then jumps back to its
        // origin, ready for the player's return. The weak handle covers a menu destroyed during
        // the slide.
        tweens::AnchoredXTo(*tracks, kTracksSlideX, kTracksSlideTime).OnComplete([rect] {
            if (UiRect* r = rect.Get()) r->SetAnchoredPosition({0, 0});
        });
    }
    if (UiScreenManager* screens = UiScreenManager::Instance(world)) screens->ShowScreen("Tracks");
}

void MainMenuScreen::OpenShop() {
    World& world = GetWorld();
    Play(world, SoundEnum::UI);
    // From here on Hide closes the menu at once, since a zoom of a body that has slid away would
    // not be seen.
    _isActive = false;
    if (UiRect* body = _bodyTransform.Get()) tweens::AnchoredXTo(*body, kShopSlideX, kShopSlideTime);
    if (UiGroup* group = _canvasGroup.Get()) tweens::AlphaTo(*group, 0, kShopSlideTime);
    // The menu hands itself over so that the shop can have the body brought back when it closes.
    if (UiScreenManager* screens = UiScreenManager::Instance(world))
        screens->ShowScreen("Shop", Ref<AnimatedScreen>(this));
}

// Reverses OpenShop: the body slides back and fades in, and Hide plays its zoom again.
void MainMenuScreen::DoNormalPosition() {
    _isActive = true;
    if (UiRect* body = _bodyTransform.Get()) tweens::AnchoredXTo(*body, 0, kBackSlideTime);
    if (UiGroup* group = _canvasGroup.Get()) tweens::AlphaTo(*group, 1, kBackFadeTime);
}

// Unlike the shop, this leaves the body in place and _isActive set; the menu is passed along so
// that a claim can refresh the badge.
void MainMenuScreen::Open7Days() {
    World& world = GetWorld();
    Play(world, SoundEnum::UI);
    if (UiScreenManager* screens = UiScreenManager::Instance(world))
        screens->ShowScreen("7Days", Ref<AnimatedScreen>(this));
}

// Closes in one of two ways: at once when the body is aside for the shop or missing, otherwise
// after zooming the body, with the real hide left to the tween's completion.
void MainMenuScreen::Hide() {
    if (!_isActive) {
        HideImmediately();
        return;
    }
    // A second call during the zoom must not start another tween and hide twice.
    if (leaving_) return;
    leaving_ = true;
    // Touches are cut off first, so the menu does not react to taps while it zooms away.
    if (TouchReceiver* receiver = Owner().Find<TouchReceiver>()) receiver->SetEnabled(false);
    UiRect* body = _bodyTransform.Get();
    if (!body) {
        HideImmediately();
        return;
    }
    tweens::ScaleTo(body->GetTransform(), kZoomScale, kZoomTime).SetEase(Ease::InSine).OnComplete([this] {
        HideImmediately();
    });
}

// Starts the run through the same tap area a finger would use. It declines while the menu is
// closing or the shop has moved it aside, so a key press cannot start a run from behind another
// screen.
bool MainMenuScreen::PressMainAction() {
    TapRect* tap = tapRect_.Get();
    if (!tap || leaving_ || !_isActive) return false;
    tap->StartRun();
    return true;
}

}  // namespace sb
