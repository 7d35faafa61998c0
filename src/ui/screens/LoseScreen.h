// The lose screen ("Lose"), shown when the ball falls with no wing rescue left. A countdown of _timer
// seconds (3 by default) runs as digits and an emptying bar; until it ends only the continue button
// works: a rewarded advert ("LOSE_RESPAWN") whose reward respawns the ball and ends this screen at
// once. When the countdown ends it shows "0" and the reload button fades in and becomes usable (an
// interstitial "NEXT_STAGE", then the loader scene). A reward granted after the countdown ended still
// respawns the ball; an advert closed without a reward leaves everything as it was.
//
// The reward may arrive after this screen is gone (the advert outlives it): it holds the screen by a
// weak handle and then does nothing.
#pragma once
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/framework/AnimatedScreen.h"
#include "ui/screens/MainAction.h"

namespace sb {

class Button;
class Image;
class Label;
class UiGroup;

class LoseScreen final : public AnimatedScreen, public MainAction {
public:
    static constexpr std::string_view kKey = "Lose";
    static constexpr std::string_view kRespawnPlacement = "LOSE_RESPAWN";
    static constexpr float kReloadFadeTime = 1.0f;

    struct Parts {
        float timer = 3.0f;
        Label* timerText = nullptr;
        Image* progressBar = nullptr;
        Button* continueButton = nullptr;
        Button* reloadButton = nullptr;  // carries the group that fades it in
    };
    void SetParts(const Parts& parts);

    std::string_view ScreenKey() const override { return kKey; }
    std::string_view TypeName() const override { return "LoseScreen"; }

    // The continue button: the UI sound and a rewarded advert; the reward respawns the ball.
    void PressContinueRW();
    // The reload button: the game manager's ReloadWithAd("NEXT_STAGE").
    void Reload();
    // Space / Enter: the continue while the countdown runs, the reload once it is over.
    bool PressMainAction() override;

    bool CountdownOver() const { return countdownOver_; }
    Label* TimerText() const { return _timerText.Get(); }
    Image* ProgressBar() const { return _progressBar.Get(); }
    UiGroup* ReloadGroup() const { return _buttonReloadImage.Get(); }
    Button* ReloadButton() const { return reloadButton_.Get(); }
    Button* ContinueButton() const { return continueButton_.Get(); }

protected:
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override {}

private:
    void OnRewarded();

    float _timer = 3.0f;
    Ref<Label> _timerText;
    Ref<Image> _progressBar;
    Ref<UiGroup> _buttonReloadImage;
    TweenHandle _timerTweener;
    Ref<Button> continueButton_;
    Ref<Button> reloadButton_;
    bool countdownOver_ = false;
    bool respawned_ = false;
    bool wired_ = false;
};

}  // namespace sb
