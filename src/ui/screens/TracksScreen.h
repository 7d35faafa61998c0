// The track catalogue ("Tracks"): one block per catalogue track in order, added one every 60 ms while
// the screen is open, then a coming-soon entry. From a block the player previews the music (from
// second 30, 3 s at full volume between a 0.5 s fade-in and a 1 s fade-out; a new preview cuts the
// one playing), buys the track, or picks it, which stores the selection and reloads the game.
//
// Preview music is held only while it is wanted: the clip of a preview that was cut, that ended, or
// that arrived after a newer one was asked for has its samples released and leaves the asset cache,
// unless it is the music of the track being played. So browsing the whole list keeps at most the
// playing preview and the track's own music decoded. A clip shorter than the preview window plays
// from its start.
#pragma once
#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/core/Template.h"
#include "ui/framework/AnimatedScreen.h"

namespace sb {

class AssetDatabase;
class AudioClip;
class AudioSource;
class Button;
class LevelDataset;
class ScrollView;
class TrackBlock;
class UiRect;

// Runs the list building of a screen: a component of its own, so stopping the screen's preview
// sequences never stops the building, while the building still ends with the screen.
class TrackListTask final : public Component {
public:
    std::string_view TypeName() const override { return "TrackListTask"; }
};

class TracksScreen final : public AnimatedScreen {
public:
    static constexpr std::string_view kKey = "Tracks";
    static constexpr std::string_view kClosePlacement = "TRACKS_CLOSE";
    static constexpr float kBuildingHeight = 3400.0f;
    static constexpr float kBlockInterval = 0.06f;
    static constexpr float kPreviewVolume = 0.7f;

    struct Parts {
        UiRect* bodyTransform = nullptr;
        TemplatePtr trackPrefab;       // carries a TrackBlock
        TemplatePtr comingSoonPrefab;  // the closing entry
        UiRect* tracksParent = nullptr;
        AudioSource* previewAudioSource = nullptr;
        Button* closeButton = nullptr;
        ScrollView* scroll = nullptr;
    };
    void SetParts(Parts parts);
    // Where previews are loaded from (the game's asset database).
    void SetAssets(std::weak_ptr<AssetDatabase> assets) { assets_ = std::move(assets); }

    float _sampleTime = 3.0f;
    float _samplePosition = 30.0f;
    float _trackHeight = 193.0f;

    std::string_view ScreenKey() const override { return kKey; }
    std::string_view TypeName() const override { return "TracksScreen"; }

    void PlaySample(const std::shared_ptr<const LevelDataset>& levelDataset);
    void Exit();

    // ---- reading ----
    const std::vector<Ref<TrackBlock>>& Blocks() const { return blocks_; }
    bool IsBuilt() const { return built_; }
    const std::shared_ptr<const LevelDataset>& PreviewDataset() const { return _previewDataset; }
    const Parts& GetParts() const { return parts_; }

protected:
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override {}
    void OnDestroy() override;

private:
    Sequence Init();
    Sequence PlaySampleCo(std::shared_ptr<AudioClip> clip);
    void CheckPreviewDataset();
    // Releases `clip` unless it is the playing track's music.
    void ReleaseClip(const std::shared_ptr<AudioClip>& clip, const LevelDataset* owner);
    void SetContentHeight(float height);

    Parts parts_;
    std::weak_ptr<AssetDatabase> assets_;
    std::shared_ptr<const LevelDataset> _previewDataset;
    std::shared_ptr<AudioClip> previewClip_;  // the clip the source plays or is about to
    uint64_t previewRequest_ = 0;
    std::vector<Ref<TrackBlock>> blocks_;
    Ref<TrackListTask> task_;
    bool built_ = false;
    bool wired_ = false;
};

}  // namespace sb
