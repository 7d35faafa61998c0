/*
 * Moves, shows and hides a ball's mesh from a recorded list of timed positions. Update drives it:
 * the first frame of a run calls LoadPath, and each frame with the switch on turns the music clock
 * into a position through PlaceAt. Show touches the renderer only when the state changes. Outside
 * a run loaded_ is cleared, so the next run reads the switch and the path again.
 */
#include "gameplay/GhostBall.h"

#include <algorithm>

#include "gameplay/GameManager.h"
#include "gameplay/LevelDataset.h"
#include "levels/LevelsSystem.h"
#include "platform/audio/MusicClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/render/MeshRenderer.h"
#include "services/ReplayLibrary.h"

namespace sb {

bool GhostBall::Enabled(const PreferencesStore& prefs) {
    return prefs.GetInt(kSettingKey, 0) == 1;
}

void GhostBall::SetEnabled(PreferencesStore& prefs, bool on) {
    prefs.SetInt(kSettingKey, on ? 1 : 0);
}

bool GhostBall::PlaceAt(const std::vector<GhostSample>& path, float musicSeconds, Vector2& at) {
    if (path.empty() || musicSeconds < path.front().musicSeconds || musicSeconds > path.back().musicSeconds)
        return false;
    // The samples must be in rising time order. This finds the first one strictly later than the
    // given time, and the range test above ensures that another stands before it. With samples at
    // 1, 2 and 4 s and a time of 3 s, b is the one at 4, a the one at 2, and k is 0.5.
    auto next = std::upper_bound(path.begin(), path.end(), musicSeconds,
                                 [](float t, const GhostSample& s) { return t < s.musicSeconds; });
    // A time equal to the last sample's has no later sample to blend with, so the ghost stands on
    // that sample.
    if (next == path.end()) {
        at = {path.back().x, path.back().y};
        return true;
    }
    const GhostSample& b = *next;
    const GhostSample& a = *(next - 1);
    const float span = b.musicSeconds - a.musicSeconds;
    const float k = span > 0 ? (musicSeconds - a.musicSeconds) / span : 0;
    at = {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
    return true;
}

void GhostBall::Start() {
    renderer_ = Owner().Find<MeshRenderer>();
    if (MeshRenderer* r = renderer_.Get()) r->SetEnabled(false);
}

void GhostBall::LoadPath() {
    loaded_ = true;
    path_.clear();
    const auto* prefs = GetWorld().Service<PreferencesService>();
    // The switch is in the main menu's settings, out of reach during a run: read once as a run starts.
    enabled_ = prefs && Enabled(prefs->Store());
    const LevelsSystem* levels = LevelsSystem::Instance();
    if (!enabled_ || !levels || !levels->CurrentLevelDataset()) return;
    ReplayLibrary library(prefs->Store().FilePath().parent_path());
    if (std::optional<Replay> best = library.BestOf(levels->CurrentLevelDataset()->GUID))
        path_ = std::move(best->ghost);
}

void GhostBall::Show(bool on) {
    if (on == shown_) return;
    shown_ = on;
    if (MeshRenderer* r = renderer_.Get()) r->SetEnabled(on);
}

void GhostBall::Update() {
    const GameManager* game = GameManager::Instance();
    if (!game || !game->RunGoingOn()) {
        loaded_ = false;
        Show(false);
        return;
    }
    if (!loaded_) LoadPath();
    if (!enabled_) return;  // hidden since the run began
    const MusicClock* clock = GetWorld().Service<MusicClock>();
    Vector2 at;
    if (!clock || !PlaceAt(path_, static_cast<float>(clock->Position()), at)) {
        Show(false);
        return;
    }
    GetTransform().SetPosition({at.x, at.y + kLift, 0});
    Show(true);
}

}  // namespace sb
