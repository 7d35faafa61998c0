/*
 * Updates the run's display from game and score events. OnDataSet hides the content and blocks
 * touches, InitializeButtons subscribes to the managers once, and OnLevelStart makes the content
 * visible and touchable. A score event refreshes the score and combo and, if the grade has a
 * label, swaps the label shown, with _tweenHide holding the one pending hide. The pause button
 * uses pauseReturn_ in a similar way: hiding cancels a pending return, and a new return replaces
 * it.
 */
#include "ui/screens/InGameScreen.h"

#include "gameplay/GameManager.h"
#include "gameplay/ScoreManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"
#include "services/SoundManager.h"

namespace sb {

namespace {
// Zero in x and y is enough to make a label vanish; z keeps its normal scale.
constexpr Vector3 kHidden{0, 0, 1};
}  // namespace

void InGameScreen::SetParts(const Parts& parts) {
    _textScore = Ref<Label>(parts.textScore);
    scoreRect_ = Ref<UiRect>(parts.scoreRect);
    _textCombo = Ref<Label>(parts.textCombo);
    _wingImage = Ref<Image>(parts.wingImage);
    _wingContainer = Ref<GameObject>(parts.wingContainer);
    _pauseButton = Ref<Button>(parts.pauseButton);
    _wingTimer = Ref<Label>(parts.wingTimer);
    _scoreTypePrefabs = parts.scoreTypePrefabs;
    _canvasGroup = Ref<UiGroup>(parts.canvasGroup);
    _colorHalf = parts.colorHalf;
}

void InGameScreen::OnDataSet(const std::any&) {
    if (scoreRect_)
        _rectTransformScore = scoreRect_;
    else if (Label* score = _textScore.Get())
        _rectTransformScore = Ref<UiRect>(&UiRect::Of(score->Owner()));
    _graphicRaycaster = Ref<TouchReceiver>(Owner().Find<TouchReceiver>());
    // Stays off until OnLevelStart turns it on; PauseAvailable relies on this to report false
    // before the run.
    if (TouchReceiver* receiver = _graphicRaycaster.Get()) receiver->SetEnabled(false);
    if (UiGroup* group = _canvasGroup.Get()) group->SetAlpha(0);
}

void InGameScreen::InitializeButtons() {
    if (listening_) return;  // the buttons are wired once per screen object
    listening_ = true;
    // Both managers must exist by this first call, because listening_ is already set and no later
    // call subscribes.
    GameManager* game = GameManager::Instance();
    if (game) game->OnLevelStart.Add(*this, [this] { OnLevelStart(); });
    if (ScoreManager* score = ScoreManager::Instance())
        score->OnAddScore.Add(*this, [this](int32_t total, ScoreType type, int32_t combo, int32_t state) {
            OnAddScore(total, type, combo, state);
        });

    _scoreTypeUIs.clear();
    // Labels start hidden. If the list names a grade twice, OnAddScore shows the later label and
    // the earlier one stays hidden.
    for (const ScoreTypePrefab& entry : _scoreTypePrefabs) {
        if (UiRect* label = entry.Prefab.Get()) {
            label->GetTransform().SetLocalScale(kHidden);
            _scoreTypeUIs.insert_or_assign(entry.ScoreType, entry.Prefab);
        }
    }

    if (game && game->SaveWingCount() <= 0)
        if (Image* wing = _wingImage.Get()) wing->SetColor(_colorHalf);

    if (game) {
        game->OnSaveOnWings.Add(*this, [this] { OnSaveOnWings(); });
        game->OnPause.Add(*this, [this](bool isPause) {
            if (isPause)
                HidePauseButton();
            else
                ReturnPauseButton();
        });
        // The pre-finish and a fall hide the button as a pause does; a respawn brings it back
        // after the same delay as a resume.
        game->OnLevelPreFinish.Add(*this, [this] { HidePauseButton(); });
        game->OnFall.Add(*this, [this] { HidePauseButton(); });
        game->OnRespawn.Add(*this, [this] { ReturnPauseButton(); });
    }
    if (Button* pause = _pauseButton.Get()) pause->OnClick().Add(*this, [this] { SetPause(); });
}

void InGameScreen::OnLevelStart() {
    if (TouchReceiver* receiver = _graphicRaycaster.Get()) receiver->SetEnabled(true);
    if (UiGroup* group = _canvasGroup.Get())
        tweens::AlphaTo(*group, 1, kFadeInTime).SetEase(Ease::Linear).SetDelay(kFadeInDelay);
}

void InGameScreen::OnAddScore(int32_t total, ScoreType type, int32_t combo, int32_t) {
    if (Label* score = _textScore.Get()) score->SetText(NumberText::Integer(total));
    if (UiRect* rect = _rectTransformScore.Get()) {
        Transform& t = rect->GetTransform();
        // Landings can follow each other faster than a punch lasts. Without the stop and the
        // reset, the next punch would start from an in-between size.
        TweenEngine::Install(GetWorld()).KillTweensOf(t);
        t.SetLocalScale({1, 1, 1});
        tweens::PunchScale(t, {kScorePunch, kScorePunch, kScorePunch}, kScorePunchTime);
    }
    if (Label* comboText = _textCombo.Get()) comboText->SetText(NumberText::Multiplier(combo));

    auto it = _scoreTypeUIs.find(type);
    // A grade without a label still updates the score and combo, and leaves the previous label and
    // its pending hide alone.
    if (it == _scoreTypeUIs.end() || !it->second) return;
    // Without this, an earlier landing's hide could cut the new label short: after two landings of
    // one grade at 0 s and 0.4 s, it would vanish at 0.6 s instead of 1.0 s.
    _tweenHide.Kill();
    HideGradeLabels();
    Transform& label = it->second->GetTransform();
    tweens::ScaleTo(label, 1.0f, kGradeShowTime).SetEase(Ease::OutSine);
    Ref<Transform> shown(&label);
    _tweenHide = TweenEngine::Install(GetWorld())
                     .DelayedCall(
                         *this, kGradeHideDelay,
                         [shown] {
                             if (Transform* t = shown.Get()) t->SetLocalScale(kHidden);
                         },
                         true);
}

void InGameScreen::HideGradeLabels() {
    TweenEngine& engine = TweenEngine::Install(GetWorld());
    for (auto& [grade, rect] : _scoreTypeUIs) {
        if (UiRect* r = rect.Get()) {
            engine.KillTweensOf(r->GetTransform());  // one still growing in must not grow back
            r->GetTransform().SetLocalScale(kHidden);
        }
    }
}

void InGameScreen::OnSaveOnWings() {
    if (Image* wing = _wingImage.Get()) wing->SetColor(_colorHalf);
    if (GameObject* container = _wingContainer.Get()) container->SetActive(true);
    // The value falls by one a second and is cut to a whole number: 3.5 after half a second shows
    // 3, later 2.5 shows 2 and 1.5 shows 1. Linear easing gives these numbers equal time.
    TweenEngine::Install(GetWorld())
        .Virtual(*this, 4.0f, 1.0f, kWingsCountdown,
                 [this](float value) {
                     if (Label* timer = _wingTimer.Get()) timer->SetText(NumberText::Integer(int64_t(value)));
                 })
        .SetEase(Ease::Linear)
        .OnComplete([this] {
            if (GameObject* container = _wingContainer.Get()) container->SetActive(false);
        });
}

void InGameScreen::HidePauseButton() {
    pauseReturn_.Kill();
    if (GameObject* button = PauseButtonObject()) button->SetActive(false);
}

void InGameScreen::ReturnPauseButton() {
    // Killing the old call first keeps at most one return pending, so HidePauseButton can cancel
    // it through the single handle.
    pauseReturn_.Kill();
    pauseReturn_ = TweenEngine::Install(GetWorld())
                       .DelayedCall(
                           *this, kPauseButtonReturn,
                           [this] {
                               if (GameObject* button = PauseButtonObject()) button->SetActive(true);
                           },
                           true);
}

// Does not hide the button itself; the OnPause listener does that when the game manager reports
// the pause.
void InGameScreen::SetPause() {
    if (SoundManager* sound = SoundManager::Instance(GetWorld())) sound->PlaySound(SoundEnum::UI);
    if (GameManager* game = GameManager::Instance()) game->SetPause(true);
}

GameObject* InGameScreen::PauseButtonObject() const {
    Button* button = _pauseButton.Get();
    return button ? &button->Owner() : nullptr;
}

// Checks ActiveInHierarchy, not just the button's own flag, so a switched-off parent makes the
// pause unavailable too.
bool InGameScreen::PauseAvailable() const {
    const TouchReceiver* receiver = _graphicRaycaster.Get();
    const GameObject* button = PauseButtonObject();
    return receiver && receiver->Enabled() && button && button->ActiveInHierarchy();
}

UiRect* InGameScreen::GradeLabel(ScoreType type) const {
    auto it = _scoreTypeUIs.find(type);
    return it == _scoreTypeUIs.end() ? nullptr : it->second.Get();
}

}  // namespace sb
