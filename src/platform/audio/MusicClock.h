// The run's clock: the time the run advances by each frame, kept with the music the player hears.
// The game picks the music it keeps time with (Follow, an AudioSource). While that music plays, the
// run's frame time comes from the mixer's cursor, corrected for how far the output device runs ahead of
// the listener and for the player's output offset (MusicFollower has the rules); while it is paused,
// stopped or not chosen, it is the plain unscaled frame time.
//
// A world service, updated by an Early-phase system, so every Update, sequence and delayed call of a
// frame reads the same values (but for the frame a run starts in, see Follow). Headless the mixer moves by
// the virtual frame and the run's time is the frame time exactly. A recording keeps each frame's values
// (Recorded) and a playback hands them back (UseRecorded), so a run timed by a sound card's thread
// replays on any device. Main thread only.
#pragma once
#include "platform/audio/MusicClockFrame.h"
#include "platform/audio/MusicFollower.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace sb {

class AudioSource;

class MusicClock final : public EngineService {
public:
    // The player's output offset is clamped to ± this many milliseconds.
    static constexpr int kMaxOffsetMilliseconds = 300;

    // Installs the clock and its per-frame update; a world that has one keeps it.
    static MusicClock& Install(World& world);

    // Keeps time with `source` from the next frame on (held by a weak handle: a destroyed source is
    // as good as none). On a device with its own thread the rest of this frame's run time is 0: the
    // music put now is heard from the device's next block on, so the run starts standing.
    void Follow(const AudioSource& source);
    void StopFollowing();
    bool IsFollowing(const AudioSource& source) const;

    // This frame's time for the run, in seconds.
    float DeltaTime() const { return static_cast<float>(delta_); }
    // While the music paces the run: where the run stands on it (seconds into the clip), which is what
    // the listener hears. Otherwise the followed source's own position (0 without one).
    double Position() const { return playingBack_ ? recorded_.musicSeconds : follower_.Position(); }
    bool FollowsMusic() const { return follower_.Following(); }

    // The sound reaches the player this much later than the device can tell (positive) or earlier;
    // applied from the next frame. Clamped to ±kMaxOffsetMilliseconds.
    void SetOffsetMilliseconds(int milliseconds);
    int OffsetMilliseconds() const { return offsetMs_; }

    // Heard music minus the run after this frame, and the follower's counts, for figures and tests.
    double GapSeconds() const { return follower_.Gap(); }
    const MusicFollower& Follower() const { return follower_; }

    // This frame's values as its update set them (before a Follow in the frame stood the run).
    MusicClockFrame Recorded() const { return recorded_; }
    // The next update takes `frame` instead of reading the device: a playback's recorded frame.
    void UseRecorded(const MusicClockFrame& frame) {
        imposed_ = frame;
        hasImposed_ = true;
    }

    // One frame (the installed system calls it).
    void Update(World& world);

private:
    Ref<const AudioSource> source_;
    MusicFollower follower_;
    double delta_ = 0;
    int offsetMs_ = 0;
    bool threadedDevice_ = false;  // the last frame's device renders on its own thread
    MusicClockFrame recorded_;
    MusicClockFrame imposed_;  // ... and the playback's, for the next update
    bool hasImposed_ = false;
    bool playingBack_ = false;  // this frame's values came from a recording
};

}  // namespace sb
