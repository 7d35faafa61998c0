/*
 * Shows one shop skin and hands taps on it to the shop screen. SetParts has to come before Init,
 * because Init fills the picture, the bonus text and the lock marks through the stored references.
 * Selected, worn and unlocked are shown by separate parts or properties, so changing one leaves
 * the others as they were.
 */
#include "ui/screens/CharacterButton.h"

#include "economy/SkinSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/UiRect.h"
#include "ui/screens/ScreenServices.h"
#include "ui/screens/ScreenSprites.h"
#include "ui/screens/ShopScreen.h"

namespace sb {

void CharacterButton::SetParts(const Parts& parts) {
    _imageRect = Ref<UiRect>(parts.imageRect);
    _image = Ref<Image>(parts.image);
    _textPercent = Ref<Label>(parts.textPercent);
    _usedObject = Ref<GameObject>(parts.usedObject);
    _unlockedObject = Ref<GameObject>(parts.unlockedObject);
    _lockObject = Ref<GameObject>(parts.lockObject);
    _lockedColor = parts.lockedColor;
}

// A null skin leaves the picture and bonus text as the template has them and shows the button as
// locked.
CharacterButton& CharacterButton::Init(SkinSettingsPtr skinSettings, ShopScreen& shopScreen) {
    skinSettings_ = std::move(skinSettings);
    _shopScreen = Ref<ShopScreen>(&shopScreen);
    if (skinSettings_) {
        if (Image* image = _image.Get())
            image->SetSprite(ScreenSprites::Of(GetWorld()).Get(skinSettings_->Sprite));
        if (Label* text = _textPercent.Get())
            text->SetText(NumberText::PlusPercent(skinSettings_->BoostPercent()));
    }
    CheckUnlocked();
    return *this;
}

// The picture is raised after SelectSkin returns, so it ends up lifted even if the shop lowers
// buttons during that call. The offset is absolute, so selecting twice does not raise it further.
void CharacterButton::Select() {
    if (ShopScreen* shop = _shopScreen.Get()) shop->SelectSkin(*this);
    if (UiRect* r = _imageRect.Get()) r->SetAnchoredPosition({0, kSelectedLift});
}

void CharacterButton::UnSelect() {
    if (UiRect* r = _imageRect.Get()) r->SetAnchoredPosition({0, 0});
}

void CharacterButton::SetUsed(bool isUsed) {
    if (GameObject* used = _usedObject.Get()) used->SetActive(isUsed);
}

bool CharacterButton::IsUsedShown() const {
    const GameObject* used = _usedObject.Get();
    return used && used->ActiveSelf();
}

// Reads the skin's state afresh. Nothing here listens for the skin opening, so this has to be
// called again after that.
void CharacterButton::CheckUnlocked() {
    SetUnlocked(skinSettings_ && skinSettings_->IsOpen(GetWorld()));
}

void CharacterButton::SetUnlocked(bool isUnlocked) {
    if (GameObject* o = _unlockedObject.Get()) o->SetActive(isUnlocked);
    if (GameObject* o = _lockObject.Get()) o->SetActive(!isUnlocked);
    if (Image* image = _image.Get()) image->SetColor(isUnlocked ? Color::White() : _lockedColor);
}

void CharacterButton::OnPointerClick(const PointerEvent&) {
    screens::PlaySound(GetWorld(), SoundEnum::Shop);
    Select();
}

}  // namespace sb
