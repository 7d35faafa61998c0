/*
 * Points the object's image at the current skin in Start, without animation, then subscribes to
 * skin changes and bounces the picture at each one. If there is no skin manager at Start, nothing
 * is subscribed.
 */
#include "ui/screens/SkinPreview.h"

#include "economy/SkinManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "ui/screens/ScreenServices.h"
#include "ui/screens/ScreenSprites.h"

namespace sb {

void SkinPreview::Start() {
    SkinManager* skins = screens::Skins();
    if (!skins) return;
    auto show = [this](const SkinSettingsPtr& skin) {
        Image* image = Owner().Find<Image>();
        if (!image || !skin) return;
        image->SetSprite(ScreenSprites::Of(GetWorld()).Get(skin->Sprite));
        // A punch cut short would leave the scale away from 1, so the old tween is killed and the
        // scale reset before the next punch.
        TweenEngine::Install(GetWorld()).KillTweensOf(GetTransform(), true);
        GetTransform().SetLocalScale({1, 1, 1});
        tweens::PunchScale(GetTransform(), {0.12f, 0.12f, 0}, 0.3f, 6, 0.5f);
    };
    if (Image* image = Owner().Find<Image>(); image && skins->CurrentSkin())
        image->SetSprite(ScreenSprites::Of(GetWorld()).Get(skins->CurrentSkin()->Sprite));
    skins->OnChangeSkin.Add(*this, [show](SkinSettingsPtr skin) { show(skin); });
}

}  // namespace sb
