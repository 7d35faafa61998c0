/*
 * Keeps a coin label in step with the wallet and slides the view with the run's events. Start
 * subscribes to the managers it finds at that moment and does not look again, so both have to
 * exist by then.
 */
#include "ui/screens/CoinsView.h"

#include "economy/CoinsManager.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"
#include "ui/screens/FloatToUiExtension.h"

namespace sb {

void CoinsView::SetTextAmount(Label* textAmount) {
    _textAmount = Ref<Label>(textAmount);
}

void CoinsView::Start() {
    transform_ = Ref<UiRect>(&UiRect::Of(Owner()));
    if (GameManager* game = GameManager::Instance()) {
        game->OnLevelStart.Add(*this, [this] {
            if (UiRect* r = transform_.Get()) tweens::AnchoredXTo(*r, kHiddenX, kSlideTime);
        });
        game->OnLevelPreFinish.Add(*this, [this] {
            if (UiRect* r = transform_.Get()) tweens::AnchoredXTo(*r, 0, kSlideTime);
        });
    }
    if (CoinsManager* coins = CoinsManager::Instance()) {
        coins->OnChangeAmount.Add(*this, [this](int32_t amount) { OnChangeAmount(amount); });
        // Shows the current balance at once instead of waiting for the first change; the label
        // punches here too.
        OnChangeAmount(coins->CoinsAmount());
    }
}

void CoinsView::OnChangeAmount(int32_t amount) {
    Label* label = _textAmount.Get();
    if (!label) return;
    label->SetText(FloatToUiExtension::ToUiFormat(static_cast<float>(amount)));
    Transform& t = label->GetTransform();
    // A punch cut short would leave the label at an in-between size, so the scale goes back to 1
    // before the next one starts.
    TweenEngine::Install(GetWorld()).KillTweensOf(t);
    t.SetLocalScale({1, 1, 1});
    tweens::PunchScale(t, {kPunch, kPunch, kPunch}, kPunchTime);
}

}  // namespace sb
