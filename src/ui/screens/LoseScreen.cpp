/*
 * Runs the countdown as two tweens of equal length, one for the digits and one emptying the bar.
 * InitializeButtons starts both from the time and widgets that SetParts stored, so SetParts has to
 * come first. The end of the digit tween sets countdownOver_, which turns the keyboard action from
 * continue to reload. A granted reward takes the other way out: it stops both tweens, respawns and
 * hides the screen.
 */
#include "ui/screens/LoseScreen.h"

#include <cmath>

#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiTweens.h"
#include "services/SoundManager.h"
#include "toolkit/TarnToolKit.h"

namespace sb {

void LoseScreen::SetParts(const Parts& parts) {
    // A NaN, infinite or negative time falls back to 3 seconds; zero is kept and still gives a
    // countdown of half a second.
    _timer = std::isfinite(parts.timer) && parts.timer >= 0 ? parts.timer : 3.0f;
    _timerText = Ref<Label>(parts.timerText);
    _progressBar = Ref<Image>(parts.progressBar);
    continueButton_ = Ref<Button>(parts.continueButton);
    reloadButton_ = Ref<Button>(parts.reloadButton);
    _buttonReloadImage =
        Ref<UiGroup>(parts.reloadButton ? parts.reloadButton->Owner().Find<UiGroup>() : nullptr);
}

void LoseScreen::InitializeButtons() {
    if (wired_) return;
    wired_ = true;
    if (Button* c = continueButton_.Get()) c->OnClick().Add(*this, [this] { PressContinueRW(); });
    if (Button* r = reloadButton_.Get()) r->OnClick().Add(*this, [this] { Reload(); });

    if (UiGroup* reload = _buttonReloadImage.Get()) reload->SetAlpha(0);
    TweenEngine& engine = TweenEngine::Install(GetWorld());
    const float t = _timer;
    // The value falls from t + 1 to 1 and is truncated for display. With t = 3 it goes from 4 to 1
    // in 3.5 s: 4 shows only at the very start, then 3, 2 and 1 for about 1.17 s each. The value
    // stops at 1, so the completion writes the 0.
    _timerTweener = engine
                        .Virtual(*this, t + 1.0f, 1.0f, t + 0.5f,
                                 [this](float value) {
                                     if (Label* text = _timerText.Get())
                                         text->SetText(NumberText::Integer(int64_t(value)));
                                 })
                        .SetEase(Ease::Linear)
                        .OnComplete([this] {
                            countdownOver_ = true;
                            if (Label* text = _timerText.Get()) text->SetText("0");
                            if (Button* r = reloadButton_.Get()) r->SetInteractable(true);
                            if (UiGroup* reload = _buttonReloadImage.Get())
                                tweens::AlphaTo(*reload, 1, kReloadFadeTime);
                        });
    if (Image* bar = _progressBar.Get()) tweens::FillTo(*bar, 0, t + 0.5f).SetEase(Ease::Linear);
}

void LoseScreen::PressContinueRW() {
    World& world = GetWorld();
    if (SoundManager* sound = SoundManager::Instance(world)) sound->PlaySound(SoundEnum::UI);
    AdManager* ads = TarnToolKit::Instance(world).adManager();
    if (!ads) {
        Log::Warning("LoseScreen: the toolkit has no ad manager; no continue");
        return;
    }
    Ref<LoseScreen> self(this);
    ads->ShowRewardedAd(
        kRespawnPlacement,
        [self] {
            if (LoseScreen* screen = self.Get()) screen->OnRewarded();
        },
        nullptr);
}

void LoseScreen::OnRewarded() {
    if (respawned_) return;  // one continue per screen, whatever the advert reports
    respawned_ = true;
    // With the digits paused their completion does not run, so a reward in mid-countdown does not
    // bring up the reload button while the screen goes.
    _timerTweener.Pause();
    if (Image* bar = _progressBar.Get()) TweenEngine::Install(GetWorld()).KillTweensOf(*bar);
    if (GameManager* game = GameManager::Instance()) game->Respawn();
    HideImmediately();
}

void LoseScreen::Reload() {
    if (GameManager* game = GameManager::Instance()) game->ReloadWithAd(GameManager::kNextStagePlacement);
}

// Presses the button instead of calling its handler, so the key reaches the same listeners as a
// tap.
bool LoseScreen::PressMainAction() {
    if (countdownOver_) {
        Button* reload = reloadButton_.Get();
        if (!reload || !reload->IsInteractable()) return false;
        reload->Press();
        return true;
    }
    Button* c = continueButton_.Get();
    if (!c || !c->IsInteractable()) return false;
    c->Press();
    return true;
}

}  // namespace sb
