/*
 * Joins the settings controls to the services that own their state. Start reads the closed size,
 * wires the buttons and sliders and fills in the controls. Each sound, vibration, volume or ghost
 * handler then writes to its service and calls Refresh, which reads the values back into the
 * flags, icons, sliders and texts. The flags are therefore copies: a toggle inverts the last value
 * read, and a change made elsewhere shows only at the next Refresh.
 */
#include "ui/screens/ButtonSettings.h"

#include <cmath>
#include <string>

#include "game/VibrationExtension.h"
#include "gameplay/GameManager.h"
#include "gameplay/GhostBall.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"
#include "services/SoundManager.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/screens/SwapSprite.h"
#include "ui/screens/SwitchKnob.h"

namespace sb {

void ButtonSettings::SetParts(const Parts& parts) {
    _timeAnimation = parts.timeAnimation;
    _openWidth = parts.openWidth;
    openHeight_ = parts.openHeight;
    _maskRect = Ref<UiRect>(parts.maskRect);
    _spriteSound = Ref<SwapSprite>(parts.spriteSound);
    _spriteVibro = Ref<SwapSprite>(parts.spriteVibro);
    settingsButton_ = Ref<Button>(parts.settingsButton);
    soundButton_ = Ref<Button>(parts.soundButton);
    vibroButton_ = Ref<Button>(parts.vibroButton);
    calibrationButton_ = Ref<Button>(parts.calibrationButton);
    musicSlider_ = Ref<Slider>(parts.musicSlider);
    effectsSlider_ = Ref<Slider>(parts.effectsSlider);
    musicText_ = Ref<Label>(parts.musicText);
    effectsText_ = Ref<Label>(parts.effectsText);
    volumeGroup_ = Ref<UiGroup>(parts.volumeGroup);
    spriteGhost_ = Ref<SwapSprite>(parts.spriteGhost);
    ghostSwitch_ = Ref<SwitchKnob>(parts.ghostSwitch);
    ghostButton_ = Ref<Button>(parts.ghostButton);
}

void ButtonSettings::Start() {
    // The closed size is taken from the mask as laid out, so this must run before the first
    // PressSettings changes it.
    if (UiRect* mask = _maskRect.Get()) {
        _defaultX = mask->Size().x;
        defaultY_ = mask->Size().y;
    }
    if (Button* b = settingsButton_.Get()) b->OnClick().Add(*this, [this] { PressSettings(); });
    if (Button* b = soundButton_.Get()) b->OnClick().Add(*this, [this] { PressSound(); });
    if (Button* b = vibroButton_.Get()) b->OnClick().Add(*this, [this] { PressVibro(); });
    if (Button* b = calibrationButton_.Get()) b->OnClick().Add(*this, [this] { PressCalibration(); });
    for (Slider* s : {musicSlider_.Get(), effectsSlider_.Get()}) {
        if (!s) continue;
        s->SetMinValue(0);
        s->SetMaxValue(float(VolumeSetting::kMax));
        s->SetWholeNumbers(true);
    }
    if (Button* b = ghostButton_.Get()) b->OnClick().Add(*this, [this] { PressGhost(); });
    // The sliders get their range and first values before their listeners are added below, so
    // setting up cannot write a volume back to the sound service.
    Refresh();
    if (Slider* s = musicSlider_.Get())
        s->OnValueChanged().Add(*this, [this](float v) { SetMusicVolume(int(std::lround(v))); });
    if (Slider* s = effectsSlider_.Get())
        s->OnValueChanged().Add(*this, [this](float v) { SetEffectsVolume(int(std::lround(v))); });
}

void ButtonSettings::PressSettings() {
    if (UiRect* mask = _maskRect.Get()) {
        const float width = _isOpen ? _defaultX : _openWidth;
        // With an open height of 0 both directions aim at the closed height, so only the width
        // moves.
        const float height = _isOpen || openHeight_ <= 0 ? defaultY_ : openHeight_;
        tweens::SizeTo(*mask, Vector2{width, height}, _timeAnimation);
    }
    // The flag flips as the tween starts, not when it ends, so a second press during the tween
    // heads for the other size.
    _isOpen = !_isOpen;
}

void ButtonSettings::PressSound() {
    SoundManager* sound = SoundManager::Instance(GetWorld());
    if (!sound) return;
    sound->SetIsActive(!_isSound);
    Refresh();
    // Refresh has just re-read the flag, so this tests the new state: the click is heard on
    // turning on, not on turning off.
    if (_isSound) sound->PlaySound(SoundEnum::UI);
}

void ButtonSettings::PressVibro() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->SetVibration(!_isVibro);
    Refresh();
    if (_isVibro) VibrationExtension::Vibrate(GetWorld());
}

void ButtonSettings::SetMusicVolume(int percent) {
    SoundManager* sound = SoundManager::Instance(GetWorld());
    if (!sound) return;
    sound->SetMusicVolume(percent);
    Refresh();
}

void ButtonSettings::SetEffectsVolume(int percent) {
    SoundManager* sound = SoundManager::Instance(GetWorld());
    if (!sound) return;
    // The volume is compared before and after the write, so a request that leaves the stored value
    // unchanged plays no sample.
    const int before = sound->EffectsVolume();
    sound->SetEffectsVolume(percent);
    Refresh();
    // A sample of the new loudness (no vibration), not a click for every step of a drag.
    const double now = Time().unscaledTime;
    // The negative start value lets the first sample through. With changes at 0, 0.1 and 0.25
    // seconds, samples play at 0 and 0.25. Unscaled time keeps the spacing independent of the
    // game's time scale.
    if (sound->EffectsVolume() != before && (lastSampleAt_ < 0 || now - lastSampleAt_ >= kSampleInterval)) {
        lastSampleAt_ = now;
        sound->PlaySoundRandomPitch(SoundEnum::UI, 1, 1);
    }
}

void ButtonSettings::PressCalibration() {
    if (UiScreenManager* screens = UiScreenManager::Instance(GetWorld())) screens->ShowScreen("Calibration");
}

void ButtonSettings::PressGhost() {
    auto* prefs = GetWorld().Service<PreferencesService>();
    if (!prefs) return;
    GhostBall::SetEnabled(prefs->Store(), !isGhost_);
    Refresh();
}

// Reads every setting afresh and falls back when its source is missing: sound on, default volumes,
// vibration as the extension reports it, ghost off.
void ButtonSettings::Refresh() {
    World& world = GetWorld();
    const SoundManager* sound = SoundManager::Instance(world);
    _isSound = sound ? sound->IsActive() : true;
    if (SwapSprite* icon = _spriteSound.Get()) icon->SetSwap(_isSound);
    const int music = sound ? sound->MusicVolume() : VolumeSetting::kDefault;
    const int effects = sound ? sound->EffectsVolume() : VolumeSetting::kDefault;
    // Set without notifying, or the listeners would call the volume setters, which call Refresh
    // again.
    if (Slider* s = musicSlider_.Get()) s->SetValueWithoutNotify(float(music));
    if (Slider* s = effectsSlider_.Get()) s->SetValueWithoutNotify(float(effects));
    if (Label* l = musicText_.Get()) l->SetText(std::to_string(music) + "%");
    if (Label* l = effectsText_.Get()) l->SetText(std::to_string(effects) + "%");
    if (UiGroup* g = volumeGroup_.Get()) g->SetAlpha(_isSound ? 1.0f : kDimmedAlpha);
    const GameManager* game = GameManager::Instance();
    _isVibro = game ? game->Vibration() : VibrationExtension::IsOn(world);
    if (SwapSprite* icon = _spriteVibro.Get()) icon->SetSwap(_isVibro);
    const auto* prefs = world.Service<PreferencesService>();
    isGhost_ = prefs && GhostBall::Enabled(prefs->Store());
    if (SwapSprite* icon = spriteGhost_.Get()) icon->SetSwap(isGhost_);
    if (SwitchKnob* knob = ghostSwitch_.Get()) knob->SetOn(isGhost_);
}

}  // namespace sb
