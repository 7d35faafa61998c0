/*
 * Shows the wallet's amount without animation at the start, then again with a punch whenever the
 * wallet reports a change.
 */
#include "ui/screens/WalletLabel.h"

#include "economy/CoinsManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Label.h"
#include "ui/screens/FloatToUiExtension.h"
#include "ui/screens/ScreenServices.h"

namespace sb {

void WalletLabel::Start() {
    CoinsManager* coins = screens::Coins();
    if (!coins) return;
    Show(coins->CoinsAmount(), false);
    coins->OnChangeAmount.Add(*this, [this](int32_t amount) { Show(amount, true); });
}

void WalletLabel::Show(int32_t amount, bool punch) {
    if (Label* label = Owner().Find<Label>()) label->SetText(FloatToUiExtension::ToUiFormat(amount));
    if (!punch) return;
    // Tweens still running on this transform are ended and the scale is put back to 1, so quick
    // changes in a row cannot build on a half-finished punch.
    TweenEngine::Install(GetWorld()).KillTweensOf(GetTransform(), true);
    GetTransform().SetLocalScale({1, 1, 1});
    tweens::PunchScale(GetTransform(), {0.2f, 0.2f, 0.2f}, 0.2f);
}

}  // namespace sb
