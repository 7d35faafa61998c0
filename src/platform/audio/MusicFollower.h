// The arithmetic of the run's clock: turns, once per frame, the frame's time and a reading of the music
// (where the mixer's cursor puts the playing voice, and how far ahead of the listener the cursor runs)
// into the time the run advances by this frame, so that what moves on screen stays with what is heard.
//
//   - Music not playing (paused, stopped, ended, nothing followed): the plain frame time.
//   - Music starting, resuming or moved (a new voice, or a seek or resume of it): re-synchronised at
//     once. The run stands where the music was put (plus the frame in which it was put, which the
//     scroll already took) and meets the sound the listener hears: it waits while the sound is still on
//     its way (device latency, the player's offset), or steps forward. A device on its own thread
//     renders any amount between the put and the reading; taking the cursor for the run's place would
//     leave the run that much off its scroll for good.
//   - Playing: the frame time (times the pitch and the device's rate) plus a fraction of the gap between
//     the run and the heard music, the fraction growing with the frame's length; a gap of less than a
//     sample is left alone, so a device that moves with the frames gives the plain frame time exactly.
//     A device on its own clock (`blockSeconds` > 0) places its listener on a smoothed line between
//     blocks (PlaybackTimeline), as steady as the frames, so the run closes the gap with the short time
//     constant kListenerCatchUpSeconds; and the frame's share is how far that listener moved over the
//     frame (NoteDevice), which keeps the run with the music while the device's pace wanders faster
//     than a rate measured over seconds could say. A frame in which the cursor stood still (a stall may
//     be starting), or a listener step no steady device makes (less than half or more than twice the
//     frame at the measured rate: a stream running dry, a jump), takes the frame at the measured rate
//     instead; a cursor that moves in steps it does not describe is followed over kCatchUpSeconds, which
//     averages the steps out of the scroll.
//   - The device's rate: how fast the listener moves through the mixer's output per second of the frame
//     clock, measured every frame whether or not music plays (NoteDevice), over windows of
//     kRateWindowSeconds. A card's crystal is a few tenths of a percent off, SDL's "dummy" driver
//     several percent; a catch-up alone would leave a steady lag of rate error x its time constant
//     (2.7 ms at 6.7 % for kListenerCatchUpSeconds), so the frames are scaled by the measured rate and
//     the catch-up only has the noise to close. Known before a run starts (the menu runs for seconds
//     first), so the music starts in step. Beyond kHardResyncSeconds the run steps forward to the music
//     at once, or waits for it to catch up; it never goes backwards.
//   - Cursor standing still for two blocks (at least kMinStallSeconds) while the music plays (the
//     device stalled or went away): the run goes on at the frame rate instead of waiting for it, and
//     once the cursor moves again a music that fell behind is moved to the run (TakeMusicShift).
// Pure: no engine, no clock of its own; the music clock service feeds it and tests drive it.
#pragma once
#include <cstdint>

namespace sb {

struct MusicReading {
    bool playing = false;
    uint32_t voice = 0;   // the voice's serial: a different one is a new start
    uint32_t jumps = 0;   // the voice's seeks and resumes
    double position = 0;  // seconds into the clip at the mixer's cursor
    int64_t cursor = 0;   // the mixer's cursor, frames
    int sampleRate = 48000;
    float pitch = 1;
    // How far the cursor runs ahead of the listener: the device's lead plus the player's offset.
    double leadSeconds = 0;
    double blockSeconds = 0;  // the device's cursor step
    // Where the game last put the music (start, seek, resume), seconds into the clip; < 0: unknown.
    double placed = -1;
};

class MusicFollower {
public:
    static constexpr double kHardResyncSeconds = 0.030;
    static constexpr double kCatchUpSeconds = 0.25;
    static constexpr double kListenerCatchUpSeconds = 0.04;
    // The least time a cursor may stand still before the device counts as stalled.
    static constexpr double kMinStallSeconds = 0.04;
    // Music heard this far behind the run without a seek has wrapped around (a looping voice): a new
    // start, not something to wait for.
    static constexpr double kWrapSeconds = 0.5;
    // The device's rate is measured over windows this long, and a window that says it runs more than
    // kMaxRateDeviation off the frame clock is a jump of the listener (a stream lost or opened again),
    // as is one with a frame longer than kLongFrameSeconds (the engine clamps such frames).
    static constexpr double kRateWindowSeconds = 1.0;
    static constexpr double kMaxRateDeviation = 0.1;
    static constexpr double kLongFrameSeconds = 0.2;

    // Once per frame, before Step: where the device's listener stands (the mixer's cursor in seconds
    // less the device's lead), however the voices play. A device whose cursor moves with the frames
    // (`blockSeconds` 0: headless) keeps the frame clock's rate exactly.
    void NoteDevice(double frameSeconds, double listenerSeconds, double blockSeconds);
    // Seconds the listener moves per second of frames (1 until measured).
    double DeviceRate() const { return rate_; }

    // One frame: returns the run's time for it (never negative).
    double Step(double frameSeconds, const MusicReading& reading);

    // While following: where the run stands on the music's timeline (seconds into the clip), which is
    // what the listener hears. Otherwise the music's own position.
    double Position() const { return position_; }
    bool Following() const { return following_; }
    // Heard music minus the run after the last frame (positive: the music is ahead).
    double Gap() const { return gap_; }
    // Seconds the music must move to be heard where the run is, after a stall; consumed by the caller.
    double TakeMusicShift();
    // The caller moved the music itself by the shift: the next reading's jump count is one higher,
    // and that is no seek of the game's.
    void ExpectJump() { ++ownJumps_; }
    // Times the run stepped or waited to meet the music (starts, seeks and resumes not counted).
    int64_t HardResyncs() const { return hardResyncs_; }
    int64_t Stalls() const { return stalls_; }
    // The next playing reading re-synchronises at once.
    void Reset() { following_ = false; }
    // The run took no time in the frame the music was put in: it meets the music from the put itself.
    void StartsStanding() { lastDelta_ = 0; }

private:
    double Advance(double frameSeconds, const MusicReading& reading);
    double Snap(const MusicReading& reading, double target);

    bool following_ = false;
    uint32_t voice_ = 0;
    uint32_t jumps_ = 0;
    uint32_t ownJumps_ = 0;
    double position_ = 0;
    double gap_ = 0;
    bool waiting_ = false;  // behind the run by more than the hard limit: waiting for the music
    int64_t lastCursor_ = 0;
    double stillSeconds_ = 0;
    bool stalled_ = false;
    double musicShift_ = 0;
    int64_t hardResyncs_ = 0;
    int64_t stalls_ = 0;
    // The device's rate and the window measuring it.
    double lastDelta_ = 0;  // the run's time of the last frame
    double rate_ = 1;
    bool rateKnown_ = false;
    bool windowOpen_ = false;
    double windowListener_ = 0;
    double windowFrames_ = 0;
    // Where the listener stood at the last NoteDevice, and how far it moved over that frame (< 0:
    // unknown).
    double lastListener_ = 0;
    double listenerStep_ = -1;
};

}  // namespace sb
