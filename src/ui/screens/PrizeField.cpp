/*
 * Draws a tile's claimed mark, either at once or by tween, and pays out the prize when the tween
 * ends. SetClose leaves the mark transparent and five times its size, the pose from which
 * TweenOpen fades and shrinks it into the one SetOpen sets directly.
 */
#include "ui/screens/PrizeField.h"

#include <algorithm>
#include <limits>

#include "economy/CoinsManager.h"
#include "economy/SkinManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"
#include "ui/screens/ScreenServices.h"

namespace sb {

void PrizeField::SetParts(Parts parts) {
    parts_ = std::move(parts);
}

void PrizeField::SetOpen() {
    if (Image* i = parts_.checkBackground) i->SetColor(Color::White());
    if (Image* i = parts_.checkIcon) i->SetColor(Color::White());
    if (UiRect* t = parts_.checkT) t->GetTransform().SetLocalScale({1, 1, 1});
}

void PrizeField::SetClose() {
    if (Image* i = parts_.checkBackground) i->SetColor(kColorTransparent);
    if (Image* i = parts_.checkIcon) i->SetColor(kColorTransparent);
    if (UiRect* t = parts_.checkT) t->GetTransform().SetLocalScale({5, 5, 5});
}

void PrizeField::TweenOpen(std::function<void()> onComplete, int prizeMultiply) {
    // With its delay the background ends at 0.7 s, so it is still fading when the prize is given
    // at 0.5 s.
    if (Image* back = parts_.checkBackground)
        tweens::AlphaTo(*back, 1, 0.6f).SetEase(Ease::InSine).SetDelay(0.1f);
    if (UiRect* t = parts_.checkT) tweens::ScaleTo(t->GetTransform(), 1.0f, 0.5f).SetEase(Ease::InSine);
    // The tile may be destroyed during the fade. The prize is then skipped, but onComplete still
    // runs, so the caller is not left waiting.
    Ref<PrizeField> self(this);
    auto finish = [self, prizeMultiply, onComplete = std::move(onComplete)] {
        if (PrizeField* field = self.Get()) field->GivePrize(prizeMultiply);
        if (onComplete) onComplete();
    };
    // Without an icon there is no fade to wait for: the prize and onComplete both happen inside
    // this call.
    if (Image* icon = parts_.checkIcon)
        tweens::AlphaTo(*icon, 1, 0.5f).SetEase(Ease::InSine).OnComplete(std::move(finish));
    else
        finish();
}

void PrizeField::GivePrize(int multiply) {
    World& world = GetWorld();
    if (parts_.prizeType == PrizeType::Skin) {
        SkinManager* skins = screens::Skins();
        SkinSettingsPtr skin = skins ? skins->Find(parts_.skin) : nullptr;
        // Covers a missing skin manager as well as an unknown name; onComplete still follows.
        if (!skin) {
            Log::Warning("daily prize: skin '" + parts_.skin + "' is not in the collection");
            return;
        }
        skin->Open(world);
        skins->SetUsedSkin(skin->Name());
        skins->UpdateCurrentSkin();
        return;
    }
    screens::PlaySoundTwice(world, SoundEnum::Coin);
    // Multiplied in 64 bits and then clamped: 2,000,000,000 coins doubled give 4,000,000,000,
    // which is paid as 2,147,483,647 instead of overflowing.
    const int64_t amount =
        std::clamp<int64_t>(int64_t(parts_.coins) * multiply, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max());
    if (CoinsManager* coins = screens::Coins()) coins->AddCoinsAndSave(int32_t(amount));
}

}  // namespace sb
