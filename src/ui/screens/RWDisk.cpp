/*
 * Picks a random locked track on the first frame, shows its name and art, and trades one rewarded
 * advert for it. _levelDataset carries the choice from Init to the click and on to the reward
 * callback; while it is null the disc stays hidden and a click only makes a sound.
 */
#include "ui/screens/RWDisk.h"

#include "gameplay/GameManager.h"
#include "gameplay/LevelDataset.h"
#include "levels/LevelsSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "toolkit/AdManager.h"
#include "ui/screens/ScreenServices.h"
#include "ui/screens/ScreenSprites.h"

namespace sb {

void RWDisk::SetParts(Image* artImage, Label* songName) {
    _artImage = Ref<Image>(artImage);
    _songName = Ref<Label>(songName);
}

std::vector<size_t> RWDisk::Candidates(const std::vector<std::shared_ptr<const LevelDataset>>& tracks,
                                       const PreferencesStore& prefs) {
    std::vector<size_t> out;
    // Null entries are skipped but the others keep their catalogue index, so the results can be
    // used directly on the same list.
    for (size_t i = 1; i < tracks.size(); ++i)
        if (tracks[i] && !tracks[i]->IsUnlocked(prefs) && tracks[i]->PaymentMode == PaymentMode::RWs)
            out.push_back(i);
    return out;
}

void RWDisk::Start() {
    _rectTransform = Ref<UiRect>(&UiRect::Of(Owner()));
    // Hidden before Init runs, because each early return there relies on the disc already being at
    // scale 0.
    GetTransform().SetLocalScale({0, 0, 0});
    if (Button* button = Owner().Find<Button>()) {
        _button = Ref<Button>(button);
        button->OnClick().Add(*this, [this] { OnClick(); });
    }
    Init();
}

void RWDisk::Init() {
    World& world = GetWorld();
    LevelsSystem* levels = screens::Levels();
    PreferencesStore* prefs = screens::Prefs(world);
    if (!levels || !prefs) return;
    const auto& tracks = levels->LevelDatasets();
    const std::vector<size_t> candidates = Candidates(tracks, *prefs);
    if (candidates.empty()) return;
    // Two lookups: the random number picks a candidate, and the candidate is the catalogue index.
    // With candidates 2 and 5, drawing 1 offers track 5.
    _levelDataset = tracks[candidates[size_t(world.GetRandom().RangeInt(0, int(candidates.size())))]];
    if (Label* name = _songName.Get()) name->SetText(_levelDataset->SongName);
    if (Image* art = _artImage.Get()) art->SetSprite(ScreenSprites::Of(world).Get(_levelDataset->Sprite));
    // Appears only after everything is filled in: a one-second wait, then one second of growth.
    tweens::ScaleTo(GetTransform(), 1.0f, 1.0f).SetDelay(1.0f);
}

void RWDisk::OnClick() {
    World& world = GetWorld();
    screens::PlaySound(world, SoundEnum::UI);
    AdManager* ads = screens::Ads(world);
    if (!ads || !_levelDataset) return;
    // The disc may be destroyed while the advert plays, so the callback reaches it through a Ref
    // and not through `this`.
    Ref<RWDisk> self(this);
    ads->ShowRewardedAd(kPlacement,
                        [self] {
                            RWDisk* disk = self.Get();
                            if (!disk || !disk->_levelDataset) return;
                            World& w = disk->GetWorld();
                            if (PreferencesStore* prefs = screens::Prefs(w))
                                disk->_levelDataset->Unlock(*prefs);
                            if (LevelsSystem* levels = screens::Levels())
                                levels->SetSelectedLevel(*disk->_levelDataset);
                            // Comes last, so the track is already unlocked and selected when the
                            // restart begins.
                            if (GameManager* game = screens::Game()) game->Reload();
                        },
                        {});
}

}  // namespace sb
