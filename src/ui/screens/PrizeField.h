// One tile of the daily rewards: a prize (coins, multiplied by a doubling advert, or a daily skin,
// opened and worn at once) and its claimed mark, shown at once for prizes already taken and animated
// in when claimed. The skin is named by the tile and found in the skin manager's collection.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "ui/screens/PrizeType.h"

namespace sb {

class Image;
class UiRect;

class PrizeField final : public Component {
public:
    static constexpr Color kColorTransparent{1, 1, 1, 0};

    struct Parts {
        PrizeType prizeType = PrizeType::Coins;
        int32_t coins = 0;
        std::string skin;  // skin name of a Skin prize
        Image* checkBackground = nullptr;
        Image* checkIcon = nullptr;
        UiRect* checkT = nullptr;
    };
    void SetParts(Parts parts);

    bool IsPrizeCoins() const { return parts_.prizeType == PrizeType::Coins; }
    const Parts& GetParts() const { return parts_; }
    void SetOpen();
    void SetClose();
    // Animates the mark in; the prize is given when the icon's fade ends (0.5 s), then `onComplete`.
    void TweenOpen(std::function<void()> onComplete, int prizeMultiply);

    std::string_view TypeName() const override { return "PrizeField"; }

private:
    void GivePrize(int multiply);

    Parts parts_;
};

}  // namespace sb
