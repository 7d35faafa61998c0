/*
 * Hands out a row of prizes, at most one per stored date. Opening the screen takes today's text
 * and the stored count into members; the count is both the number of opened tiles and the index of
 * the next prize. A claim, plain or doubled through an advert, goes through OpenCurrentReward,
 * which writes to the store only when the tile's opening animation calls back. The buttons are
 * then chosen again from the stored date and the new count.
 */
#include "ui/screens/_7DaysScreen.h"

#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiGroup.h"
#include "toolkit/AdManager.h"
#include "ui/screens/LocalDateService.h"
#include "ui/screens/MainMenuLink.h"
#include "ui/screens/PrizeField.h"
#include "ui/screens/ScreenServices.h"

namespace sb {

void _7DaysScreen::SetParts(Parts parts) {
    parts_ = std::move(parts);
}

std::string _7DaysScreen::Today() const {
    return LocalDateService::Of(GetWorld()).Now().Format(kDateFormat);
}

// Limits only the value returned and leaves the store as it is: a stored 9 reads as 7, a stored -2
// as 0.
int _7DaysScreen::StoredCount(World& world) {
    PreferencesStore* prefs = screens::Prefs(world);
    const int32_t stored = prefs ? prefs->GetInt(kCountKey, 0) : 0;
    if (stored < 0 || stored > kPrizeCount) {
        const int32_t kept = stored < 0 ? 0 : kPrizeCount;
        Log::Warning("daily rewards: stored count " + std::to_string(stored) + " is outside 0.." +
                     std::to_string(kPrizeCount) + ", read as " + std::to_string(kept));
        return kept;
    }
    return stored;
}

void _7DaysScreen::OnDataSet(const std::any& data) {
    // Cleared first, so data of another type, or a screen that is no MainMenuLink, leaves no menu
    // from an earlier opening to be told of claims.
    _mainMenuScreen = {};
    if (const auto* screen = std::any_cast<Ref<AnimatedScreen>>(&data))
        if (dynamic_cast<MainMenuLink*>(screen->Get())) _mainMenuScreen = *screen;
    _dateTimeString = Today();
    _countDays = StoredCount(GetWorld());
}

void _7DaysScreen::InitializeButtons() {
    // The handlers are added once per screen object; adding them on a later call as well would run
    // a claim twice for one click.
    if (!wired_) {
        wired_ = true;
        if (Button* b = parts_.claimButton) b->OnClick().Add(*this, [this] { Claim(); });
        if (Button* b = parts_.doubleButton) b->OnClick().Add(*this, [this] { DoubleClaim(); });
        if (Button* b = parts_.closeButton) b->OnClick().Add(*this, [this] { Exit(); });
    }
    for (size_t i = 0; i < parts_.prizes.size(); ++i) {
        PrizeField* prize = parts_.prizes[i];
        if (!prize) continue;
        // With a count of 3, tiles 0 to 2 show as open and tile 3 is the next to claim.
        if (int(i) < _countDays)
            prize->SetOpen();
        else
            prize->SetClose();
    }
    CheckButtons();
}

PrizeField* _7DaysScreen::CurrentPrize() const {
    if (_countDays < 0 || size_t(_countDays) >= parts_.prizes.size()) return nullptr;
    return parts_.prizes[size_t(_countDays)];
}

void _7DaysScreen::CheckButtons() {
    PreferencesStore* prefs = screens::Prefs(GetWorld());
    const std::string stored = prefs ? prefs->GetString(kDateKey, "") : std::string();
    if (!stored.empty() && !DateTime::Parse(stored, kDateFormat))
        Log::Warning("daily rewards: stored date '" + stored + "' is not a date; counted as no claim");
    auto show = [](Button* b, bool on) {
        if (b) b->Owner().SetActive(on);
    };
    PrizeField* prize = CurrentPrize();
    // Both cases mean nothing to claim: today's date is already stored, or the count has passed
    // the last tile and CurrentPrize gives null.
    if (stored == Today() || !prize) {
        show(parts_.closeButton, true);
        show(parts_.claimButton, false);
        show(parts_.doubleButton, false);
        return;
    }
    show(parts_.closeButton, false);
    show(parts_.doubleButton, prize->IsPrizeCoins());
}

void _7DaysScreen::Claim() {
    screens::PlaySound(GetWorld(), SoundEnum::UI);
    // The group stays off until the reward's callback turns it on again, so its buttons cannot
    // start a second claim during the animation.
    if (UiGroup* group = parts_.groupButtons) group->SetInteractable(false);
    OpenCurrentReward(1);
}

void _7DaysScreen::DoubleClaim() {
    World& world = GetWorld();
    screens::PlaySound(world, SoundEnum::UI);
    AdManager* ads = screens::Ads(world);
    if (!ads) return;
    // The advert may outlast the screen, so the callback holds a Ref and does nothing once the
    // screen is gone. The buttons are switched off there, when the reward is granted, and not when
    // the advert is asked for.
    Ref<_7DaysScreen> self(this);
    ads->ShowRewardedAd(kDoublePlacement,
                        [self] {
                            _7DaysScreen* screen = self.Get();
                            if (!screen) return;
                            if (UiGroup* group = screen->parts_.groupButtons) group->SetInteractable(false);
                            screen->OpenCurrentReward(2);
                        },
                        {});
}

void _7DaysScreen::OpenCurrentReward(int multiply) {
    PrizeField* prize = CurrentPrize();
    if (!prize) {
        if (UiGroup* group = parts_.groupButtons) group->SetInteractable(true);
        return;
    }
    Ref<_7DaysScreen> self(this);
    prize->TweenOpen(
        [self] {
            _7DaysScreen* screen = self.Get();
            if (!screen) return;
            World& world = screen->GetWorld();
            if (PreferencesStore* prefs = screens::Prefs(world)) {
                // The member is still the old index here: claiming tile 2 stores 3. The date
                // stored is the one held since the opening or the last claim.
                prefs->SetInt(kCountKey, screen->_countDays + 1);
                prefs->SetString(kDateKey, screen->_dateTimeString);
                prefs->Save();
            }
            // The next prize is the next tile, also for a screen left open past midnight; and the next
            // claim of that screen is dated today, so once it is in, today matches and nothing more
            // can be claimed until the next date (otherwise each claim would store the opening date
            // again and the screen would hand out every prize in a row).
            ++screen->_countDays;
            screen->_dateTimeString = screen->Today();
            if (UiGroup* group = screen->parts_.groupButtons) group->SetInteractable(true);
            if (auto* menu = dynamic_cast<MainMenuLink*>(screen->_mainMenuScreen.Get())) menu->Check7Days();
            // Comes after the store and the count are updated, because it reads both; earlier it
            // would offer the prize just taken.
            screen->CheckButtons();
        },
        multiply);
}

void _7DaysScreen::Exit() {
    screens::RequestInterstitial(GetWorld(), kClosePlacement);
    HideImmediately();
}

void _7DaysScreen::OnDestroy() {
    // Tied to destruction and not to the close button, so the sound plays however the screen comes
    // to be destroyed.
    screens::PlaySound(GetWorld(), SoundEnum::UI);
    AnimatedScreen::OnDestroy();
}

}  // namespace sb
