// One lucky box: a closed face hiding a coin amount. A tap flips it open (0.3 s closing, 0.5 s opening
// on the template's curve), locks the other boxes through the screen and credits the amount 0.8 s
// after the tap.
#pragma once
#include <cstdint>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sb {

class Button;
class GameObject;
class Label;
class LuckyScreen;

class LuckyButton final : public Component {
public:
    struct Parts {
        Label* textReward = nullptr;
        GameObject* placeholderObject = nullptr;  // closed face
        GameObject* rewardObject = nullptr;       // open face
        AnimationCurve curveRotationOut;
    };
    void SetParts(Parts parts);

    void Init(int32_t count, LuckyScreen& luckyScreen);
    void OpenReward();

    int32_t Count() const { return _countReward; }
    Button* GetButton() const { return _button.Get(); }
    bool IsOpened() const;

    std::string_view TypeName() const override { return "LuckyButton"; }

protected:
    void Awake() override;

private:
    Parts parts_;
    Ref<Button> _button;
    int32_t _countReward = 0;
    Ref<LuckyScreen> _luckyScreen;
};

}  // namespace sb
