/*
 * Fills one track card and turns its buttons into a purchase, a level choice or a preview. Awake
 * wires the buttons, so SetParts has to come before it; Init then stores the dataset, and SetData
 * chooses between a playable card and a priced one. Coin and advert purchases meet in SuccessBuy,
 * which saves the unlock and continues into SetSelected, the same step the play button takes. That
 * step sets the level and schedules a reload, so the card is not redrawn in place after a
 * purchase.
 */
#include "ui/screens/TrackBlock.h"

#include <algorithm>

#include "economy/CoinsManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelDataset.h"
#include "levels/LevelsSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"
#include "toolkit/AdManager.h"
#include "ui/screens/ScreenServices.h"
#include "ui/screens/ScreenSprites.h"
#include "ui/screens/TracksScreen.h"

namespace sb {

void TrackBlock::SetParts(Parts parts) {
    parts_ = std::move(parts);
}

void TrackBlock::Awake() {
    _paymentModes.clear();
    _paymentModes.emplace(PaymentMode::Coins, Ref<Button>(parts_.coinsButtonBuy));
    _paymentModes.emplace(PaymentMode::RWs, Ref<Button>(parts_.rwButtonBuy));
    if (Button* b = parts_.coinsButtonBuy) b->OnClick().Add(*this, [this] { TryBuy(); });
    if (Button* b = parts_.rwButtonBuy) b->OnClick().Add(*this, [this] { TryBuy(); });
    if (Button* b = parts_.playButton) b->OnClick().Add(*this, [this] { SetSelected(); });
    if (Button* b = parts_.previewButton) b->OnClick().Add(*this, [this] { PlaySample(); });
}

void TrackBlock::Start() {
    if (UiGroup* group = Owner().Find<UiGroup>()) group->SetAlpha(0);
}

void TrackBlock::Init(std::shared_ptr<const LevelDataset> levelDataset, TracksScreen& tracksScreen,
                      int index) {
    _levelDataset = std::move(levelDataset);
    _tracksScreen = Ref<TracksScreen>(&tracksScreen);
    if (_levelDataset) SetData(*_levelDataset, index);
    if (UiGroup* group = Owner().Find<UiGroup>()) tweens::AlphaTo(*group, 1, 0.3f);
}

void TrackBlock::SetData(const LevelDataset& track, int index) {
    World& world = GetWorld();
    PreferencesStore* prefs = screens::Prefs(world);
    // The score has to be loaded before ScoreRecord and ScoreRecordInStars are read below; without
    // a preferences store the card shows what the dataset already holds.
    if (prefs) track.LoadScore(*prefs);
    _paymentMode = track.PaymentMode;
    _cost = track.Cost;
    if (Label* name = parts_.songNameText) name->SetText(track.SongName);
    if (Image* cover = parts_.songImage) cover->SetSprite(ScreenSprites::Of(world).Get(track.Sprite));
    if (track.SongDifficulty != SongDifficulty::Hard && parts_.isHardObject) {
        // The stars and the best score move into the place the "HARD" tag leaves, under the name.
        const float freed = UiRect::Of(*parts_.isHardObject).Size().x + kTagGap;
        // A tag 100 units wide frees 114 with the gap of 14, so both objects move 114 to the left.
        for (GameObject* o : {parts_.starsObject, parts_.scoreRecordObject})
            if (o) UiRect::Of(*o).SetAnchoredX(UiRect::Of(*o).AnchoredPosition().x - freed);
        // The width was needed above, so the tag is destroyed only now. Clearing the pointer keeps
        // a second SetData from shifting the objects again and readers of GetParts from finding a
        // destroyed object.
        world.Destroy(*parts_.isHardObject);
        parts_.isHardObject = nullptr;
    }
    if (GameObject* record = parts_.scoreRecordObject) record->SetActive(track.ScoreRecord() > 0);
    if (Label* text = parts_.scoreRecordText) text->SetText(std::to_string(track.ScoreRecord()));
    ClearButtons();

    // The first track needs no unlock, and the next closed one is playable without being bought;
    // it is matched by GUID rather than by address. Without a preferences store only these two
    // rules can make a track playable.
    LevelsSystem* levels = screens::Levels();
    const LevelDataset* nextClosed = levels ? levels->NextClosedLevel().get() : nullptr;
    playable_ =
        index < 1 || (prefs && track.IsUnlocked(*prefs)) || (nextClosed && nextClosed->GUID == track.GUID);
    if (playable_) {
        if (GameObject* lock = parts_.lockObject) lock->SetActive(false);
        if (GameObject* stars = parts_.starsObject) stars->SetActive(true);
        if (Button* play = parts_.playButton) play->Owner().SetActive(true);
        // The clamp keeps the index inside starImages: a record of 4 stars on a card with 3 images
        // colours 3, and a negative value colours none.
        const int earned = std::clamp(int(track.ScoreRecordInStars()), 0, int(parts_.starImages.size()));
        for (int i = 0; i < earned; ++i)
            if (Image* star = parts_.starImages[size_t(i)]) star->SetColor(parts_.colorStar);
    } else {
        if (Label* price = parts_.coinsText) price->SetText(std::to_string(track.Cost));
        // ClearButtons has hidden both buy buttons, so only the one for this track's payment mode
        // appears; a mode missing from the map shows none.
        if (auto it = _paymentModes.find(track.PaymentMode); it != _paymentModes.end())
            if (Button* buy = it->second.Get()) buy->Owner().SetActive(true);
    }
}

void TrackBlock::ClearButtons() {
    if (Button* play = parts_.playButton) play->Owner().SetActive(false);
    for (auto& [mode, button] : _paymentModes)
        if (Button* b = button.Get()) b->Owner().SetActive(false);
}

void TrackBlock::TryBuy() {
    if (!_levelDataset) return;
    World& world = GetWorld();
    if (_paymentMode == PaymentMode::RWs) {
        AdManager* ads = screens::Ads(world);
        if (!ads) return;
        // The card may be gone by the time the advert ends, so the callback checks it through a
        // Ref. The placement is the prefix plus the song's name: "Dawn" gives "BUY_TRACK_Dawn".
        Ref<TrackBlock> self(this);
        ads->ShowRewardedAd(std::string(kBuyPlacementPrefix) + _levelDataset->SongName,
                            [self] {
                                if (TrackBlock* block = self.Get()) block->SuccessBuy();
                            },
                            {});
        return;
    }
    CoinsManager* coins = screens::Coins();
    // The unlock depends on the withdrawal succeeding; when it fails, the card stays as it is and
    // can be pressed again.
    if (coins && coins->TryWithdraw(_cost)) SuccessBuy();
}

// Reached only from TryBuy, which has already checked _levelDataset. The unlock is stored as 1
// under the track's GUID and saved at once, before the reload that SetSelected schedules.
void TrackBlock::SuccessBuy() {
    World& world = GetWorld();
    screens::PlaySound(world, SoundEnum::UI);
    if (PreferencesStore* prefs = screens::Prefs(world)) {
        prefs->SetInt(_levelDataset->GUID, 1);
        prefs->Save();
    }
    SetSelected();
}

void TrackBlock::SetSelected() {
    if (!_levelDataset) return;
    World& world = GetWorld();
    screens::PlaySound(world, SoundEnum::UI);
    // With the play and buy buttons hidden, they cannot be pressed again during the 0.2 s before
    // the reload.
    ClearButtons();
    if (LevelsSystem* levels = screens::Levels()) levels->SetSelectedLevel(*_levelDataset);
    // The callback captures nothing of this card and looks the game up when it fires, so it does
    // not matter whether the card still exists.
    TweenEngine::Install(world).DelayedCall(
        kReloadDelay,
        [] {
            if (GameManager* game = screens::Game()) game->Reload();
        },
        true);
}

void TrackBlock::PlaySample() {
    if (TracksScreen* screen = _tracksScreen.Get()) screen->PlaySample(_levelDataset);
}

}  // namespace sb
