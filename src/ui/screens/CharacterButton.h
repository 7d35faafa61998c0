// One skin in the shop's row: its picture (lifted while selected, tinted while locked), its coin bonus,
// the worn mark and the open/locked marks. A tap plays the Shop sound and selects it.
#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace sb {

class GameObject;
class Image;
class Label;
class ShopScreen;
class SkinSettings;
class UiRect;
using SkinSettingsPtr = std::shared_ptr<const SkinSettings>;

class CharacterButton final : public Component, public PointerClickHandler {
public:
    static constexpr float kSelectedLift = 50.0f;

    struct Parts {
        UiRect* imageRect = nullptr;
        Image* image = nullptr;
        Label* textPercent = nullptr;
        GameObject* usedObject = nullptr;
        GameObject* unlockedObject = nullptr;
        GameObject* lockObject = nullptr;
        Color lockedColor = Color::White();
    };
    // Template configuration.
    void SetParts(const Parts& parts);

    CharacterButton& Init(SkinSettingsPtr skinSettings, ShopScreen& shopScreen);
    const SkinSettingsPtr& GetSkinSettings() const { return skinSettings_; }

    void Select();
    void UnSelect();
    void SetUsed(bool isUsed);
    void CheckUnlocked();
    bool IsUsedShown() const;

    void OnPointerClick(const PointerEvent& e) override;
    std::string_view TypeName() const override { return "CharacterButton"; }

private:
    void SetUnlocked(bool isUnlocked);

    Ref<UiRect> _imageRect;
    Ref<Image> _image;
    Ref<Label> _textPercent;
    Ref<GameObject> _usedObject;
    Ref<GameObject> _unlockedObject;
    Ref<GameObject> _lockObject;
    Color _lockedColor = Color::White();
    SkinSettingsPtr skinSettings_;
    Ref<ShopScreen> _shopScreen;
};

}  // namespace sb
