#include "ui/screens/ButtonSettings.h"

#include "game/VibrationExtension.h"
#include "gameplay/GameManager.h"
#include "gameplay/GhostBall.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"
#include "services/SoundManager.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/screens/SwapSprite.h"

namespace sb {

void ButtonSettings::SetParts(const Parts& parts) {
    _timeAnimation = parts.timeAnimation;
    _openWidth = parts.openWidth;
    _maskRect = Ref<UiRect>(parts.maskRect);
    _spriteSound = Ref<SwapSprite>(parts.spriteSound);
    _spriteVibro = Ref<SwapSprite>(parts.spriteVibro);
    settingsButton_ = Ref<Button>(parts.settingsButton);
    soundButton_ = Ref<Button>(parts.soundButton);
    vibroButton_ = Ref<Button>(parts.vibroButton);
    calibrationButton_ = Ref<Button>(parts.calibrationButton);
    spriteGhost_ = Ref<SwapSprite>(parts.spriteGhost);
    ghostButton_ = Ref<Button>(parts.ghostButton);
}

void ButtonSettings::Start() {
    if (UiRect* mask = _maskRect.Get()) _defaultX = mask->Size().x;
    if (Button* b = settingsButton_.Get()) b->OnClick().Add(*this, [this] { PressSettings(); });
    if (Button* b = soundButton_.Get()) b->OnClick().Add(*this, [this] { PressSound(); });
    if (Button* b = vibroButton_.Get()) b->OnClick().Add(*this, [this] { PressVibro(); });
    if (Button* b = calibrationButton_.Get()) b->OnClick().Add(*this, [this] { PressCalibration(); });
    if (Button* b = ghostButton_.Get()) b->OnClick().Add(*this, [this] { PressGhost(); });
    Refresh();
}

void ButtonSettings::PressSettings() {
    if (UiRect* mask = _maskRect.Get()) {
        const float width = _isOpen ? _defaultX : _openWidth;
        tweens::SizeTo(*mask, Vector2{width, mask->Size().y}, _timeAnimation);
    }
    _isOpen = !_isOpen;
}

void ButtonSettings::PressSound() {
    SoundManager* sound = SoundManager::Instance(GetWorld());
    if (!sound) return;
    sound->SetIsActive(!_isSound);
    Refresh();
    if (_isSound) sound->PlaySound(SoundEnum::UI);
}

void ButtonSettings::PressVibro() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->SetVibration(!_isVibro);
    Refresh();
    if (_isVibro) VibrationExtension::Vibrate(GetWorld());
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

void ButtonSettings::Refresh() {
    World& world = GetWorld();
    const SoundManager* sound = SoundManager::Instance(world);
    _isSound = sound ? sound->IsActive() : true;
    if (SwapSprite* icon = _spriteSound.Get()) icon->SetSwap(_isSound);
    const GameManager* game = GameManager::Instance();
    _isVibro = game ? game->Vibration() : VibrationExtension::IsOn(world);
    if (SwapSprite* icon = _spriteVibro.Get()) icon->SetSwap(_isVibro);
    const auto* prefs = world.Service<PreferencesService>();
    isGhost_ = prefs && GhostBall::Enabled(prefs->Store());
    if (SwapSprite* icon = spriteGhost_.Get()) icon->SetSwap(isGhost_);
}

}  // namespace sb
