/*
 * Turns the position of a swinging arrow into a coin multiplier and pays it out after a rewarded
 * advert. Each tween update maps the arrow's distance from the centre to a zone and refreshes the
 * label on a change. ShowRW stops the arrow first, so the xMultiplier the player saw is the one
 * the reward callback uses.
 */
#include "ui/screens/Roulette.h"

#include <cmath>
#include <limits>

#include "economy/CoinsManager.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"
#include "toolkit/AdManager.h"
#include "ui/screens/ScreenServices.h"

namespace sb {

void Roulette::SetParts(Parts parts) {
    parts_ = std::move(parts);
}

int Roulette::MultiplierAt(float value, int current) {
    // Upper bounds are exclusive and tested from the centre outwards: 66.9 gives 5, 67 gives 4 and
    // 186 gives 3.
    if (value < 67) return 5;
    if (value < 186) return 4;
    if (value < 282) return 3;
    if (value < 350) return 2;
    return current;
}

void Roulette::Start() {
    if (Button* b = parts_.button) b->OnClick().Add(*this, [this] { ShowRW(); });
    CoinsManager* coins = screens::Coins();
    // Read once, so the label and the payout are based on the same number of coins.
    _claimsCoins = coins ? coins->ClaimCoins() : 0;
    // Fills the label before the first tween update, and also when there is no arrow.
    SetXMultiplier(xMultiplier);
    UiRect* arrow = parts_.arrowT;
    if (!arrow) return;
    arrow->SetAnchoredX(parts_.from);
    tweens::AnchoredXTo(*arrow, parts_.to, parts_.time)
        .SetEase(parts_.curve)
        .SetLoops(kEndlessLoops, LoopType::Yoyo)
        .OnUpdate([this, arrow] {
            // The sign is dropped so both halves of the bar share the zones: -200 and 200 both
            // give 3. Between 350 and 380 the last multiplier stays.
            x = std::fabs(arrow->AnchoredPosition().x);
            const int m = MultiplierAt(x, xMultiplier);
            if (m != xMultiplier) SetXMultiplier(m);
        });
}

void Roulette::SetXMultiplier(int m) {
    xMultiplier = m;
    if (Label* text = parts_.textMultiplierCoins) text->SetText(std::to_string(int64_t(m) * _claimsCoins));
}

void Roulette::ShowRW() {
    World& world = GetWorld();
    screens::PlaySound(world, SoundEnum::UI);
    if (UiRect* arrow = parts_.arrowT) TweenEngine::Install(world).KillTweensOf(*arrow, false);
    AdManager* ads = screens::Ads(world);
    if (!ads) return;
    Ref<Roulette> self(this);
    ads->ShowRewardedAd(
        kPlacement,
        [self] {
            Roulette* roulette = self.Get();
            if (!roulette) return;
            roulette->rewarded_ = true;
            World& w = roulette->GetWorld();
            screens::PlaySoundTwice(w, SoundEnum::Coin);
            // Five times 120 coins pays 600; the product is taken in 64 bits and clamped below, so
            // a huge run cannot overflow.
            const int64_t amount = int64_t(roulette->xMultiplier) * roulette->_claimsCoins;
            if (CoinsManager* coins = screens::Coins())
                coins->AddCoinsAndSave(int32_t(std::clamp<int64_t>(
                    amount, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
            // Input goes off before the delay, so nothing else can be pressed on this screen while
            // the next one is pending.
            if (TouchReceiver* raycaster = roulette->parts_.graphicRaycaster) raycaster->SetEnabled(false);
            // The callback captures nothing and looks the game manager up when it fires, so it
            // does not need the roulette to be alive.
            TweenEngine::Install(w).DelayedCall(
                kNextScreenDelay,
                [] {
                    if (GameManager* game = screens::Game()) game->ShowCharacterScreen();
                },
                true);
        },
        {});
}

}  // namespace sb
