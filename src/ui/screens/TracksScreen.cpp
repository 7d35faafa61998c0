/*
 * Builds the list of track cards a block at a time and plays short previews of their songs. The
 * building runs on a separate TrackListTask, so that PlaySample can stop the screen's own
 * sequences without cutting it off. A preview goes from PlaySample through an asynchronous load to
 * PlaySampleCo, which fades the clip in and out. CheckPreviewDataset then lets go of the audio,
 * and it also runs when a new preview is asked for and when the screen is destroyed. Audio that
 * belongs to the track of the current run is kept.
 */
#include "ui/screens/TracksScreen.h"

#include <algorithm>

#include "gameplay/LevelDataset.h"
#include "levels/LevelsSystem.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"
#include "ui/screens/ScreenServices.h"
#include "ui/screens/TrackBlock.h"

namespace sb {

namespace {

// The source is the tween's target, which is what lets PlaySample end a running fade with
// KillTweensOf(*source).
Tween& VolumeTo(AudioSource& source, float volume, float duration) {
    return TweenEngine::Install(source.GetWorld())
        .To(
            source, [&source] { return source.Volume(); }, [&source](float v) { source.SetVolume(v); },
            volume, duration);
}

const LevelDataset* PlayedTrack() {
    LevelsSystem* levels = screens::Levels();
    return levels ? levels->CurrentLevelDataset().get() : nullptr;
}

}  // namespace

void TracksScreen::SetParts(Parts parts) {
    parts_ = std::move(parts);
}

void TracksScreen::InitializeButtons() {
    if (!wired_) {
        wired_ = true;
        if (Button* close = parts_.closeButton) close->OnClick().Add(*this, [this] { Exit(); });
        task_ = Ref<TrackListTask>(&Owner().Add<TrackListTask>());
    }
    if (UiRect* body = parts_.bodyTransform) tweens::AnchoredXTo(*body, -1080, 0.7f).From();
    // A provisional height for the time the blocks are being added; Init replaces it with the real
    // one at its end.
    SetContentHeight(kBuildingHeight);
    if (TrackListTask* task = task_.Get()) {
        // A build left from an earlier show is stopped first, so two of them never add blocks to
        // the same list.
        task->StopAllSequences();
        task->StartSequence(Init());
    }
}

void TracksScreen::SetContentHeight(float height) {
    if (UiRect* content = parts_.tracksParent) content->SetSize({content->Size().x, height});
}

Sequence TracksScreen::Init() {
    World& world = GetWorld();
    for (const Ref<TrackBlock>& old : blocks_)
        if (TrackBlock* b = old.Get()) world.Destroy(b->Owner());
    blocks_.clear();
    built_ = false;
    LevelsSystem* levels = screens::Levels();
    UiRect* parent = parts_.tracksParent;
    if (!levels || !parent || !parts_.trackPrefab) co_return;
    // Must come before the blocks are made, because each block's set-up asks the levels system for
    // the next closed level.
    levels->UpdateClosedRef();
    // A copy: the catalogue cannot change while the screen is open, but the system could be replaced.
    const std::vector<LevelDatasetPtr> tracks = levels->LevelDatasets();
    int i = 0;
    for (const LevelDatasetPtr& track : tracks) {
        if (!track) continue;  // a catalogue entry that does not load has no block
        GameObject& block = world.Spawn(parts_.trackPrefab, &parent->GetTransform());
        TrackBlock* tb = block.Find<TrackBlock>();
        if (!tb) {
            world.Destroy(block);
            co_return;  // a broken template ends the building; what exists stays
        }
        UiRect& r = UiRect::Of(block);
        // Anchor and pivot are both the top centre, so y is the distance down from the content's
        // top: with a track height of 300 the third block (i = 2) sits at -600. Skipped null
        // entries do not advance i and so leave no gap.
        r.SetAnchors({0.5f, 1}, {0.5f, 1});
        r.SetPivot({0.5f, 1});
        r.SetAnchoredPosition({0, -_trackHeight * float(i)});
        tb->Init(track, *this, i);
        blocks_.emplace_back(tb);
        ++i;
        // Spreads the spawning over time and gives the cards their staggered fade-in.
        co_await WaitRealtime{kBlockInterval};
    }
    if (parts_.comingSoonPrefab) {
        GameObject& soon = world.Spawn(parts_.comingSoonPrefab, &parent->GetTransform());
        UiRect& r = UiRect::Of(soon);
        r.SetAnchors({0.5f, 1}, {0.5f, 1});
        r.SetPivot({0.5f, 1});
        r.SetAnchoredPosition({0, -_trackHeight * float(i)});
    }
    SetContentHeight(_trackHeight * float(i));
    built_ = true;
}

void TracksScreen::PlaySample(const std::shared_ptr<const LevelDataset>& levelDataset) {
    World& world = GetWorld();
    // The old preview is taken apart in order. Its sequence and fade go first, so that neither can
    // touch the new clip later; the source then drops its clip, because ReleaseClip keeps a clip
    // the source still holds; only after that does CheckPreviewDataset release it.
    StopAllSequences();
    AudioSource* source = parts_.previewAudioSource;
    if (source) {
        TweenEngine::Install(world).KillTweensOf(*source, false);
        source->Stop();
        source->SetClip(nullptr);
    }
    CheckPreviewDataset();
    _previewDataset = levelDataset;
    auto assets = assets_.lock();
    if (!levelDataset || !assets) return;
    Ref<TracksScreen> self(this);
    std::weak_ptr<const LevelDataset> asked = levelDataset;
    // Each load remembers its own number. If one press gets 1 and the next gets 2 before the first
    // clip arrives, that clip finds 2 stored and is released instead of played. The weak pointer
    // keeps a pending load from holding the dataset alive.
    const uint64_t request = ++previewRequest_;
    levelDataset->GetAudioClip(*assets,
                               CompletionGuard(std::function<bool()>([self] { return bool(self.Get()); })),
                               [self, asked, request](std::shared_ptr<AudioClip> clip) {
                                   TracksScreen* screen = self.Get();
                                   if (!screen || !clip) return;
                                   auto track = asked.lock();
                                   if (!track || screen->previewRequest_ != request) {
                                       // A newer preview was asked for while this one loaded: it is not
                                       // played.
                                       screen->ReleaseClip(clip, track.get());
                                       return;
                                   }
                                   // Stored before the sequence starts, so CheckPreviewDataset can
                                   // release the clip even if the sequence is stopped halfway.
                                   screen->previewClip_ = clip;
                                   screen->StartSequence(screen->PlaySampleCo(std::move(clip)));
                               });
}

Sequence TracksScreen::PlaySampleCo(std::shared_ptr<AudioClip> clip) {
    AudioSource* source = parts_.previewAudioSource;
    if (!source) co_return;
    source->SetVolume(0);
    VolumeTo(*source, kPreviewVolume, 0.5f);
    // Read before the clip is moved into the source. With a sample position of 30 and a sample
    // time of 15, a 45 s clip would start at 30 and a 44 s one at 0.
    const double length = clip->LengthSeconds();
    source->SetClip(std::move(clip));
    // A clip too short for the preview window plays from its start.
    source->SetTime(length >= double(_samplePosition) + double(_sampleTime) ? double(_samplePosition) : 0.0);
    source->Play();
    co_await WaitSeconds{_sampleTime};
    Ref<TracksScreen> self(this);
    // The fade-out lasts 1 s beyond the sample time. The source gives up the clip before
    // CheckPreviewDataset, or ReleaseClip would see it in use and keep it.
    VolumeTo(*source, 0, 1.0f).OnComplete([self, source] {
        TracksScreen* screen = self.Get();
        if (!screen) return;
        source->Stop();
        source->SetClip(nullptr);
        screen->CheckPreviewDataset();
    });
}

// Persistent audio is released through the dataset unless it is the played track's, and the loaded
// clip through ReleaseClip. That call needs the dataset for its asset reference, so the members
// are reset last; a repeated call then does nothing.
void TracksScreen::CheckPreviewDataset() {
    if (_previewDataset) {
        const LevelDataset* played = PlayedTrack();
        if ((!played || _previewDataset->GUID != played->GUID) && _previewDataset->PersistentAudio())
            _previewDataset->Release();
    }
    if (previewClip_) ReleaseClip(previewClip_, _previewDataset.get());
    previewClip_.reset();
    _previewDataset.reset();
}

void TracksScreen::ReleaseClip(const std::shared_ptr<AudioClip>& clip, const LevelDataset* owner) {
    if (!clip) return;
    const LevelDataset* played = PlayedTrack();
    if (played && played->PersistentAudio() == clip) return;  // the run's music stays
    // A clip still set on the preview source is left loaded, so callers must clear the source
    // first.
    if (AudioSource* source = parts_.previewAudioSource; source && source->Clip() == clip) return;
    clip->UnloadSampleData();
    // Without an owner there is no asset reference to unload by, and only the sample data is
    // freed.
    if (auto assets = assets_.lock(); assets && owner) assets->Unload(owner->AudioClipRef);
}

void TracksScreen::OnDestroy() {
    // Clearing the source first allows CheckPreviewDataset to release the clip; the base class is
    // torn down last.
    if (AudioSource* source = parts_.previewAudioSource) source->SetClip(nullptr);
    CheckPreviewDataset();
    AnimatedScreen::OnDestroy();
}

// A running preview is not stopped here: it ends with its own fade or is released in OnDestroy.
void TracksScreen::Exit() {
    screens::RequestInterstitial(GetWorld(), kClosePlacement);
    Ref<TracksScreen> self(this);
    if (UiRect* body = parts_.bodyTransform) {
        tweens::AnchoredXTo(*body, -1080, 0.5f).SetEase(Ease::InSine).OnComplete([self] {
            if (TracksScreen* screen = self.Get()) screen->HideImmediately();
        });
    } else {
        HideImmediately();
    }
}

}  // namespace sb
