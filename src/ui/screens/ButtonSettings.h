// The main menu's fold-out settings panel: a gear button that opens and closes the panel (its width
// tweens between the closed width read on the first frame and _openWidth), the sound and vibration
// switches inside it, the button that opens the audio latency calibration ("Calibration") and the
// switch of the best run's ghost. The switches' truth lives in the sound service (IsActive,
// "IS_SOUND"), the game manager (Vibration, "VIBRO") and the preferences (GhostBall, "GHOST_BALL",
// off by default); the panel only mirrors it in its icons. Turning sound on plays the UI sound; turning
// vibration on vibrates once.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sb {

class Button;
class SwapSprite;
class UiRect;

class ButtonSettings final : public Component {
public:
    struct Parts {
        float timeAnimation = 0.5f;
        float openWidth = 90.0f;
        UiRect* maskRect = nullptr;
        SwapSprite* spriteSound = nullptr;
        SwapSprite* spriteVibro = nullptr;
        Button* settingsButton = nullptr;
        Button* soundButton = nullptr;
        Button* vibroButton = nullptr;
        Button* calibrationButton = nullptr;  // opens the audio latency calibration
        SwapSprite* spriteGhost = nullptr;
        Button* ghostButton = nullptr;  // the best run's ghost on or off
    };
    void SetParts(const Parts& parts);

    void PressSettings();
    void PressSound();
    void PressVibro();
    void PressCalibration();
    void PressGhost();

    bool IsOpen() const { return _isOpen; }
    bool IsSound() const { return _isSound; }
    bool IsVibro() const { return _isVibro; }
    bool IsGhost() const { return isGhost_; }
    float DefaultWidth() const { return _defaultX; }
    UiRect* MaskRect() const { return _maskRect.Get(); }

    std::string_view TypeName() const override { return "ButtonSettings"; }

protected:
    void Start() override;

private:
    void Refresh();

    float _timeAnimation = 0.5f;
    float _openWidth = 90.0f;
    Ref<UiRect> _maskRect;
    Ref<SwapSprite> _spriteSound;
    Ref<SwapSprite> _spriteVibro;
    bool _isOpen = false;
    bool _isSound = true;
    bool _isVibro = true;
    float _defaultX = 0;
    Ref<Button> settingsButton_;
    Ref<Button> soundButton_;
    Ref<Button> vibroButton_;
    Ref<Button> calibrationButton_;
    Ref<SwapSprite> spriteGhost_;
    Ref<Button> ghostButton_;
    bool isGhost_ = false;
};

}  // namespace sb
