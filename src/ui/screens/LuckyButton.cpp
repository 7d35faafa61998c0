/*
 * Flips a box by squeezing its X scale to zero, swapping the two faces while nothing is visible,
 * and widening it again. Init supplies the amount and the screen, Awake connects the tap to
 * OpenReward, and the coins are credited when the second half of the flip completes.
 */
#include "ui/screens/LuckyButton.h"

#include "economy/CoinsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/screens/FloatToUiExtension.h"
#include "ui/screens/LuckyScreen.h"
#include "ui/screens/ScreenServices.h"

namespace sb {

void LuckyButton::SetParts(Parts parts) {
    parts_ = std::move(parts);
}

void LuckyButton::Awake() {
    if (Button* button = Owner().Find<Button>()) {
        _button = Ref<Button>(button);
        button->OnClick().Add(*this, [this] { OpenReward(); });
    }
}

void LuckyButton::Init(int32_t count, LuckyScreen& luckyScreen) {
    _countReward = count;
    _luckyScreen = Ref<LuckyScreen>(&luckyScreen);
    if (Label* text = parts_.textReward) text->SetText(FloatToUiExtension::ToUiFormat(count));
}

bool LuckyButton::IsOpened() const {
    // Read from the open face itself, so it turns true at the swap, 0.3 s after the tap, before
    // the coins arrive.
    return parts_.rewardObject && parts_.rewardObject->ActiveSelf();
}

void LuckyButton::OpenReward() {
    World& world = GetWorld();
    screens::PlaySoundTwice(world, SoundEnum::Coin);
    // This box stays disabled after an advert unlocks the others, so it cannot pay twice.
    if (Button* button = _button.Get()) button->SetInteractable(false);
    if (LuckyScreen* screen = _luckyScreen.Get()) screen->RaycastIgnore(true);
    // Both completions look the box up again through a weak handle, because the screen destroys
    // its boxes when it deals new ones.
    Ref<LuckyButton> self(this);
    tweens::ScaleXTo(GetTransform(), 0, 0.3f).SetEase(Ease::InSine).OnComplete([self] {
        LuckyButton* box = self.Get();
        if (!box) return;
        if (GameObject* closed = box->parts_.placeholderObject) closed->SetActive(false);
        if (GameObject* open = box->parts_.rewardObject) open->SetActive(true);
        tweens::ScaleXTo(box->GetTransform(), 1, 0.5f)
            .SetEase(box->parts_.curveRotationOut)
            .OnComplete([self] {
                LuckyButton* b = self.Get();
                if (!b) return;
                if (CoinsManager* coins = screens::Coins()) {
                    coins->AddCoinsAndSave(b->_countReward);
                    coins->Save();
                }
            });
    });
}

}  // namespace sb
