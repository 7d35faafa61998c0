// An icon with two pictures, one for "on" and one for "off" (the settings panel's sound and vibration
// switches). It works on the image of its own object, found at creation.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace sb {

class Image;

class SwapSprite final : public Component {
public:
    void SetSprites(SpritePtr isTrue, SpritePtr isFalse) {
        _isTrue = std::move(isTrue);
        _isFalse = std::move(isFalse);
    }
    // Shows the "on" picture when `on`, else the "off" one (nothing without an image).
    void SetSwap(bool on);
    void SetNativeSize();
    Image* GetImage() const { return _image.Get(); }
    bool ShowsTrue() const;

    std::string_view TypeName() const override { return "SwapSprite"; }

protected:
    void Awake() override;

private:
    SpritePtr _isTrue;
    SpritePtr _isFalse;
    Ref<Image> _image;
};

}  // namespace sb
