// The win screen's coin roulette: an arrow sweeps back and forth over a bar whose zones stand for the
// multipliers x5 (centre) to x2 (edges); the label shows the multiplier times the coins picked up in
// the run. Asking for a rewarded advert ("ROULETTE_WINSCREEN") stops the arrow; its reward adds the
// shown amount, switches the win screen's input off and moves on to the win-skin screen 0.5 s later.
// A self-contained widget: a screen places it (BuildRoulette in the content layer) and gives it the
// raycaster to switch off.
#pragma once
#include <cstdint>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sb {

class Button;
class Label;
class TouchReceiver;
class UiRect;

class Roulette final : public Component {
public:
    static constexpr std::string_view kPlacement = "ROULETTE_WINSCREEN";
    static constexpr float kNextScreenDelay = 0.5f;

    struct Parts {
        UiRect* arrowT = nullptr;
        float from = -380;
        float to = 380;
        float time = 1.2f;
        AnimationCurve curve;
        TouchReceiver* graphicRaycaster = nullptr;
        Label* textMultiplierCoins = nullptr;
        Button* button = nullptr;
    };
    void SetParts(Parts parts);

    // The multiplier of the zone at |X| = x; `current` for 350 and above (no zone there).
    static int MultiplierAt(float x, int current);

    void ShowRW();

    float X() const { return x; }
    int XMultiplier() const { return xMultiplier; }
    int32_t ClaimsCoins() const { return _claimsCoins; }
    Button* ClaimButton() const { return parts_.button; }
    // The advert's reward was taken: the shown amount went to the wallet and the roulette is final.
    bool Rewarded() const { return rewarded_; }

    std::string_view TypeName() const override { return "Roulette"; }

protected:
    void Start() override;

private:
    void SetXMultiplier(int m);

    Parts parts_;
    float x = 0;
    int xMultiplier = 2;
    int32_t _claimsCoins = 0;
    bool rewarded_ = false;
};

}  // namespace sb
