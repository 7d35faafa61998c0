// The best run's ghost: a translucent ball that follows, along the music, the path the ball took in
// the best recorded run of the current track (ReplayLibrary::BestOf). Shown while a run goes on and the
// switch in the settings panel ("GHOST_BALL" in the preferences, off by default) is on; hidden before
// the path starts and after it ends, and always when the track has no recorded run. The path is read
// once, when the run starts. The ghost is a view: the game's state hash leaves its object out, so a
// run hashes the same with the ghost shown or not.
#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "services/ReplayFile.h"

namespace sb {

class MeshRenderer;
class PreferencesStore;

class GhostBall final : public Component {
public:
    static constexpr std::string_view kObjectName = "GhostBall";
    static constexpr std::string_view kSettingKey = "GHOST_BALL";
    static constexpr float kLift = 0.3f;  // the ball's radius: its origin is at its bottom

    static bool Enabled(const PreferencesStore& prefs);
    static void SetEnabled(PreferencesStore& prefs, bool on);

    // Where the ghost stands `musicSeconds` into the track, interpolated; false outside the path.
    static bool PlaceAt(const std::vector<GhostSample>& path, float musicSeconds, Vector2& at);

    void SetPath(std::vector<GhostSample> path) { path_ = std::move(path); }
    bool Shown() const { return shown_; }

    std::string_view TypeName() const override { return "GhostBall"; }

protected:
    void Start() override;
    void Update() override;

private:
    void LoadPath();
    void Show(bool on);

    Ref<MeshRenderer> renderer_;
    std::vector<GhostSample> path_;
    bool loaded_ = false;   // for the run in progress
    bool enabled_ = false;  // the switch, as it stood when the run began
    bool shown_ = false;    // the builder adds the renderer switched off
};

}  // namespace sb
