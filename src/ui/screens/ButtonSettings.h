// The main menu's fold-out settings panel: a gear button that opens and closes the panel (its size
// tweens between the closed size read on the first frame and openWidth × openHeight), the sound and vibration
// switches inside it, the button that opens the audio latency calibration ("Calibration") and the
// switch of the best run's ghost. The switches' truth lives in the sound service (IsActive,
// "IS_SOUND"), the game manager (Vibration, "VIBRO") and the preferences (GhostBall, "GHOST_BALL",
// off by default); the panel only mirrors it in its icons. Turning sound on plays the UI sound; turning
// vibration on vibrates once.
//
// Under the switches, two sliders set the music and effects volumes (0..100 %, kept by the sound
// service): a press or drag is heard at once, each shows its percentage, and both are dimmed while the
// sound is off (they still move; the volumes come back when sound is turned on). A change of the
// effects volume plays the UI sound as a sample, at most every kSampleInterval seconds while dragging.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sb {

class Button;
class Label;
class Slider;
class SwapSprite;
class SwitchKnob;
class UiGroup;
class UiRect;

class ButtonSettings final : public Component {
public:
    static constexpr double kSampleInterval = 0.2;
    static constexpr float kDimmedAlpha = 0.45f;

    struct Parts {
        float timeAnimation = 0.5f;
        float openWidth = 90.0f;
        float openHeight = 0;  // 0: the closed height (the panel only widens)
        UiRect* maskRect = nullptr;
        SwapSprite* spriteSound = nullptr;
        SwapSprite* spriteVibro = nullptr;
        Button* settingsButton = nullptr;
        Button* soundButton = nullptr;
        Button* vibroButton = nullptr;
        Button* calibrationButton = nullptr;  // opens the audio latency calibration
        Slider* musicSlider = nullptr;
        Slider* effectsSlider = nullptr;
        Label* musicText = nullptr;  // "80%"
        Label* effectsText = nullptr;
        UiGroup* volumeGroup = nullptr;     // both sliders, dimmed while the sound is off
        SwapSprite* spriteGhost = nullptr;  // the ghost's state as an icon, or
        SwitchKnob* ghostSwitch = nullptr;  // as a switch with a knob
        Button* ghostButton = nullptr;      // the best run's ghost on or off
    };
    void SetParts(const Parts& parts);

    void PressSettings();
    void PressSound();
    void PressVibro();
    void PressCalibration();
    // What the sliders do (whole percent, clamped).
    void SetMusicVolume(int percent);
    void SetEffectsVolume(int percent);
    void PressGhost();

    bool IsOpen() const { return _isOpen; }
    bool IsSound() const { return _isSound; }
    bool IsVibro() const { return _isVibro; }
    bool IsGhost() const { return isGhost_; }
    SwitchKnob* GhostSwitch() const { return ghostSwitch_.Get(); }
    float DefaultWidth() const { return _defaultX; }
    UiRect* MaskRect() const { return _maskRect.Get(); }

    std::string_view TypeName() const override { return "ButtonSettings"; }

protected:
    void Start() override;

private:
    void Refresh();

    float _timeAnimation = 0.5f;
    float _openWidth = 90.0f;
    float openHeight_ = 0;
    Ref<UiRect> _maskRect;
    Ref<SwapSprite> _spriteSound;
    Ref<SwapSprite> _spriteVibro;
    bool _isOpen = false;
    bool _isSound = true;
    bool _isVibro = true;
    float _defaultX = 0;
    float defaultY_ = 0;
    Ref<Button> settingsButton_;
    Ref<Button> soundButton_;
    Ref<Button> vibroButton_;
    Ref<Button> calibrationButton_;
    Ref<Slider> musicSlider_;
    Ref<Slider> effectsSlider_;
    Ref<Label> musicText_;
    Ref<Label> effectsText_;
    Ref<UiGroup> volumeGroup_;
    double lastSampleAt_ = -1;  // unscaled time of the last effects sample (-1: none yet)
    Ref<SwapSprite> spriteGhost_;
    Ref<SwitchKnob> ghostSwitch_;
    Ref<Button> ghostButton_;
    bool isGhost_ = false;
};

}  // namespace sb
