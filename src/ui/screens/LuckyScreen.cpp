/*
 * Deals a fresh grid of boxes each time InitializeButtons runs and alternates between two states
 * through RaycastIgnore. An opened box calls it with true, which blocks the boxes and offers the
 * advert; the advert's reward calls it with false, which lets the player tap again. The boxes call
 * back into this screen, so each is given a reference to it when dealt.
 */
#include "ui/screens/LuckyScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "toolkit/AdManager.h"
#include "ui/screens/ListRandomizer.h"
#include "ui/screens/LuckyButton.h"
#include "ui/screens/ScreenServices.h"

namespace sb {

void LuckyScreen::SetParts(Parts parts) {
    parts_ = std::move(parts);
}

void LuckyScreen::InitializeButtons() {
    World& world = GetWorld();
    // The advert and close buttons outlive a showing and are connected once, while the boxes below
    // are replaced on each call.
    if (!wired_) {
        wired_ = true;
        if (GameObject* rw = parts_.rwObject)
            if (Button* b = rw->Find<Button>()) b->OnClick().Add(*this, [this] { ShowRW(); });
        if (Button* b = parts_.closeButton) b->OnClick().Add(*this, [this] { Exit(); });
    }
    for (const Ref<LuckyButton>& old : boxes_)
        if (LuckyButton* b = old.Get()) world.Destroy(b->Owner());
    boxes_.clear();
    // The world's generator: the order differs between showings, and a seeded session (a replay, the
    // headless bot) deals the same boxes every time.
    ListRandomizer::Shuffle(parts_.rewards, world.GetRandom());
    UiRect* parent = parts_.parent;
    if (!parent || !parts_.buttonPrefab) return;
    // At least one column, since the count is a divisor below; a fractional setting is truncated.
    const int columns = std::max(1, int(parts_.columns));
    // Rounds up so that a partly filled last row counts: 7 rewards in 3 columns give (7 + 2) / 3 =
    // 3 rows.
    const int rows = (int(parts_.rewards.size()) + columns - 1) / columns;
    for (size_t i = 0; i < parts_.rewards.size(); ++i) {
        GameObject& box = world.Spawn(parts_.buttonPrefab, &parent->GetTransform());
        LuckyButton* lucky = box.Find<LuckyButton>();
        // A template without a LuckyButton leaves its cell empty; the later boxes keep their
        // places, because the position comes from i.
        if (!lucky) {
            world.Destroy(box);
            continue;
        }
        const int col = int(i) % columns;
        const int row = int(i) / columns;
        // Centres the grid on the parent's anchor, first row on top. With 3 columns, 3 rows and
        // cells of 300, box 0 lands at (-300, 300), box 4 at (0, 0) and box 8 at (300, -300).
        UiRect::Of(box).SetAnchoredPosition({(float(col) - float(columns - 1) / 2) * parts_.cell.x,
                                             (float(rows - 1) / 2 - float(row)) * parts_.cell.y});
        lucky->Init(parts_.rewards[i], *this);
        boxes_.emplace_back(lucky);
    }
}

void LuckyScreen::RaycastIgnore(bool ignore) {
    World& world = GetWorld();
    // The flag is cleared and saved as soon as a box is tapped, before its flip ends, so leaving
    // during the animation does not bring the offer back.
    if (PreferencesStore* prefs = screens::Prefs(world)) {
        prefs->SetInt(kFlagKey, 0);
        prefs->Save();
    }
    if (_countRWs > kMaxAdverts) return;
    if (GameObject* rw = parts_.rwObject) rw->SetActive(ignore);
    if (GameObject* tip = parts_.tipObject) tip->SetActive(!ignore);
    if (UiGroup* group = parts_.buttonsCanvas) group->SetBlocksRaycasts(!ignore);
}

void LuckyScreen::ShowRW() {
    World& world = GetWorld();
    screens::PlaySound(world, SoundEnum::UI);
    AdManager* ads = screens::Ads(world);
    if (!ads) return;
    Ref<LuckyScreen> self(this);
    ads->ShowRewardedAd(kPlacement,
                        [self] {
                            LuckyScreen* screen = self.Get();
                            if (!screen) return;
                            ++screen->_countRWs;
                            screen->RaycastIgnore(false);
                        },
                        {});
}

void LuckyScreen::Exit() {
    screens::RequestInterstitial(GetWorld(), kClosePlacement);
    HideImmediately();
}

}  // namespace sb
