/*
 * Switches one cached image between two sprites; until Awake has found the image the calls do
 * nothing, and ShowsTrue compares the sprite actually on the image, not a stored flag.
 */
#include "ui/screens/SwapSprite.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace sb {

void SwapSprite::Awake() {
    _image = Ref<Image>(Owner().Find<Image>());
}

void SwapSprite::SetSwap(bool on) {
    if (Image* image = _image.Get()) image->SetSprite(on ? _isTrue : _isFalse);
}

void SwapSprite::SetNativeSize() {
    if (Image* image = _image.Get()) image->SetNativeSize();
}

bool SwapSprite::ShowsTrue() const {
    const Image* image = _image.Get();
    return image && image->GetSprite() == _isTrue;
}

}  // namespace sb
