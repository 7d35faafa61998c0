// The heads-up display of a run ("Ingame"): the score with a punch on every scored landing, the combo
// multiplier, a short grade label per landing (Simple, Great or Perfect), the wings indicator with its
// 3 s rescue countdown, and the pause button. The game manager shows it under the main menu when the
// level scene starts; it stays invisible (its content group at alpha 0) and untouchable (its touch
// receiver off) until the run starts, then fades in.
//
// Listeners. The HUD listens to the game manager's and the score manager's events, which outlive it
// (the win-skin screen ends every screen while the managers live on). Every listener is registered
// bound to this screen (Event::Add(owner, ...)), so the event drops it once the screen is destroyed and
// never calls into a screen that no longer exists; the tweens and delayed calls it starts are owned by
// the screen or its parts, and end with them. Nothing needs removing by hand.
//
// Beyond the description: a grade label still growing in when the next grade replaces it is stopped
// (its show tween killed) so it cannot grow back after being hidden, and the pause button's pending
// return after a resume or a respawn is cancelled by a new pause, a fall or the pre-finish, so the
// button never reappears while the game is paused or the run is over.
#pragma once
#include <map>
#include <vector>

#include "gameplay/ScoreType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/framework/AnimatedScreen.h"
#include "ui/screens/ScoreTypePrefab.h"

namespace sb {

class Button;
class GameObject;
class Image;
class Label;
class TouchReceiver;
class UiGroup;
class UiRect;

class InGameScreen final : public AnimatedScreen {
public:
    static constexpr std::string_view kKey = "Ingame";
    static constexpr float kFadeInDelay = 0.1f;
    static constexpr float kFadeInTime = 0.5f;
    static constexpr float kScorePunch = 0.4f;
    static constexpr float kScorePunchTime = 0.13f;
    static constexpr float kGradeShowTime = 0.1f;
    static constexpr float kGradeHideDelay = 0.6f;
    static constexpr float kWingsCountdown = 3.0f;
    static constexpr float kPauseButtonReturn = 1.0f;

    // The template's parts.
    struct Parts {
        Label* textScore = nullptr;
        UiRect* scoreRect = nullptr;  // what the score's punch scales (default: the label's own rectangle)
        Label* textCombo = nullptr;
        Image* wingImage = nullptr;
        GameObject* wingContainer = nullptr;
        Button* pauseButton = nullptr;
        Label* wingTimer = nullptr;
        std::vector<ScoreTypePrefab> scoreTypePrefabs;
        UiGroup* canvasGroup = nullptr;  // the content's group (the screen animator fades the root's)
        Color colorHalf{1, 1, 1, 0.3f};
    };
    void SetParts(const Parts& parts);

    std::string_view ScreenKey() const override { return kKey; }
    std::string_view TypeName() const override { return "InGameScreen"; }

    // The pause button: the UI sound, then the game manager's SetPause(true).
    void SetPause();

    // ---- reading (tests, keyboard) ----
    // The pause button is there to press: the run is on, not paused, fallen or finishing.
    bool PauseAvailable() const;
    Label* ScoreText() const { return _textScore.Get(); }
    // What the score's punch scales (known once the data is set).
    UiRect* ScoreRect() const { return _rectTransformScore.Get(); }
    Label* ComboText() const { return _textCombo.Get(); }
    Label* WingTimer() const { return _wingTimer.Get(); }
    GameObject* WingContainer() const { return _wingContainer.Get(); }
    Image* WingImage() const { return _wingImage.Get(); }
    GameObject* PauseButtonObject() const;
    UiGroup* ContentGroup() const { return _canvasGroup.Get(); }
    TouchReceiver* Receiver() const { return _graphicRaycaster.Get(); }
    // The label shown for `type`, or nullptr when the template has none.
    UiRect* GradeLabel(ScoreType type) const;

protected:
    void OnDataSet(const std::any& data) override;
    void InitializeButtons() override;
    void DeinitializeButtons() override {}

private:
    void OnLevelStart();
    void OnAddScore(int32_t total, ScoreType type, int32_t combo, int32_t state);
    void OnSaveOnWings();
    void HidePauseButton();
    void ReturnPauseButton();
    void HideGradeLabels();

    Ref<Label> _textScore;
    Ref<Label> _textCombo;
    Ref<Image> _wingImage;
    Ref<GameObject> _wingContainer;
    Ref<Button> _pauseButton;
    Ref<Label> _wingTimer;
    std::vector<ScoreTypePrefab> _scoreTypePrefabs;
    std::map<ScoreType, Ref<UiRect>> _scoreTypeUIs;
    Ref<UiRect> _rectTransformScore;
    Ref<UiGroup> _canvasGroup;
    Ref<TouchReceiver> _graphicRaycaster;
    TweenHandle _tweenHide;
    Color _colorHalf{1, 1, 1, 0.3f};
    Ref<UiRect> scoreRect_;
    TweenHandle pauseReturn_;  // the pause button's pending return
    bool listening_ = false;
};

}  // namespace sb
