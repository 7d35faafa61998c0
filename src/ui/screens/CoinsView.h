// The coin counter: shows the wallet's balance in the compact format (FloatToUiExtension) with a small
// punch on every change, slides out of view (anchored x 300) when the run starts and back (x 0) at
// the pre-finish. Works on its own from its first frame, on the HUD or elsewhere; its listeners are
// bound to it. Beyond the description: a change during the previous change's punch stops that punch
// first, so the label always comes back to its own size.
#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sb {

class Label;
class UiRect;

class CoinsView final : public Component {
public:
    static constexpr float kHiddenX = 300.0f;
    static constexpr float kSlideTime = 1.0f;
    static constexpr float kPunch = 0.2f;
    static constexpr float kPunchTime = 0.1f;

    void SetTextAmount(Label* textAmount);
    Label* TextAmount() const { return _textAmount.Get(); }

    std::string_view TypeName() const override { return "CoinsView"; }

protected:
    void Start() override;

private:
    void OnChangeAmount(int32_t amount);

    Ref<UiRect> transform_;
    Ref<Label> _textAmount;
};

}  // namespace sb
