#include "content/layout/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "content/SteeringReach.h"
#include "content/TrackLayout.h"
#include "content/layout/DifficultyProfile.h"
#include "content/layout/LayoutRandom.h"
#include "content/layout/NameGuid.h"

namespace sb::layout {
namespace {

// Sideways positions are kept on a 0.05 grid: readable files, exact decimals.
float Snap(double x) {
    return static_cast<float>(std::round(x * 20.0) / 20.0);
}
float Round3(double v) {
    return static_cast<float>(std::round(v * 1000.0) / 1000.0);
}

// One period of a sine-like sway around x: right, back, left, back over the 2 s the platform plays
// its curve, so the loop has no seam.
AnimationCurve SwayCurve(float x, float amplitude) {
    const float slope = Round3(2.0 * std::numbers::pi * amplitude);
    return AnimationCurve({{0.0f, x, slope, slope},
                           {0.25f, Snap(x + amplitude), 0.0f, 0.0f},
                           {0.75f, Snap(x - amplitude), 0.0f, 0.0f},
                           {1.0f, x, slope, slope}});
}

struct SideRange {
    float lo, hi;
};

// Whether every pair of ends of the two ranges is a comfortable move: what is left after the Perfect
// window uses at most `share` of what the steering can cover in `seconds`.
bool Comfortable(const SteeringReach& reach, SideRange from, SideRange to, float seconds, float share) {
    for (float f : {from.lo, from.hi})
        for (float t : {to.lo, to.hi}) {
            float need = std::abs(t - f) - reach.perfectHalfWidth;
            if (need > 0.0f && need > share * reach.MaxTravel(f, t, seconds)) return false;
        }
    return true;
}

}  // namespace

LoadResult<LevelDataset> GenerateTrack(const BeatSheet& sheet, const TrackPlan& plan,
                                       const std::string& planFile) {
    const DifficultyProfile& profile = DifficultyProfile::For(plan.difficulty);
    const SteeringReach reach;
    const double beatsPerSecond = sheet.bpm / 60.0;
    const double unitsPerBeat = plan.speedScale;
    const double speed = beatsPerSecond * unitsPerBeat;
    auto beatZ = [&](int beat) { return (sheet.offset * beatsPerSecond + beat) * unitsPerBeat; };
    const int minGap = std::max(profile.minGapBeats,
                                static_cast<int>(std::ceil(profile.minJumpSeconds * beatsPerSecond - 1e-9)));
    const int lastBeat = sheet.beats - 2;  // leaves the last beat for the finish
    // The finish must come within the scroll's 100 s, with a second to spare.
    auto fitsScroll = [&](double z, double length) {
        return (z + length + TrackLayout::kFinishGap) / speed <= TrackLayout::kScrollSeconds - 1.0;
    };

    LevelDataset track;
    track.SongName = plan.songName.empty() ? sheet.title : plan.songName;
    track.AudioClipRef = AssetRef("Music/" + sheet.audio);
    track.SongDifficulty = plan.difficulty;
    track.Sprite = plan.cover ? plan.cover : AssetRef("Sprites/Cover/" + std::string(plan.style.Name()));
    track.BPM = static_cast<float>(sheet.bpm);
    track.SpeedScale = plan.speedScale;
    track.StyleSettings = plan.style;
    track.PaymentMode = plan.paymentMode;
    track.Cost = plan.cost;
    track.GUID = NameGuid(plan.name);

    LayoutRandom rng(LayoutRandom::HashName(plan.name.data(), plan.name.size()) ^
                     (static_cast<uint64_t>(plan.seed) * 0x9e3779b97f4a7c15ULL));

    // The ball starts standing on the first platform, at z 0 in the middle of the lane.
    track.PlatformSettings.push_back(PlatformSetting{});  // Simple at (0, 0)
    int cursorBeat = 0;    // where the last platform ends (its tail for rides and slides)
    double steerFrom = 0;  // z from which the ball is free to steer toward the next platform
    double jumpFrom = 0;   // z where the jump to the next platform starts
    if (sheet.leadIn && sheet.offset > 0.0) {
        // Through a lead-in the ball waits on the first platform: a ride without sway (the platform
        // follows the steering, so nothing can be missed before the music's first hit) that ends a
        // shortest jump before beat 0. A lead-in too short for that is jumped over from a simple
        // platform, onto beat 0 or the first beat a jump can reach.
        const double leadBeats = sheet.offset * beatsPerSecond;
        if (leadBeats >= minGap + 1.0) {
            PlatformSetting& pad = track.PlatformSettings.front();
            pad.Type = PlatformType::Moved;
            pad.Length = static_cast<float>((leadBeats - minGap) * unitsPerBeat);
            jumpFrom = pad.Length - TrackLayout::kRideEndsEarly;
            cursorBeat = -minGap;
        } else {
            cursorBeat = std::max(0, static_cast<int>(std::ceil(minGap - leadBeats - 1e-9))) - minGap;
        }
    }
    SideRange last{0.0f, 0.0f};
    float lastX = 0.0f;
    const SongSection* lastSection = &sheet.SectionOf(0);

    for (;;) {
        // Land on the next beat that carries a hit.
        int beat = cursorBeat + minGap;
        while (beat <= lastBeat && !sheet.HitOnBeat(beat))
            ++beat;
        if (beat > lastBeat) break;
        const SongSection& section = sheet.SectionOf(beat);
        const bool tail = sheet.IsCalm(section) || rng.Chance(profile.busyTailShare);

        PlatformType kind = PlatformType::Simple;
        int rideBeats = 0;
        if (tail) {
            kind = rng.Chance(profile.movedShare) ? PlatformType::Moved : PlatformType::Slide;
            rideBeats = profile.rideBeats;
            while (rideBeats > 1 && beat + rideBeats + minGap > lastBeat)
                --rideBeats;
            if (beat + rideBeats + minGap > lastBeat) kind = PlatformType::Simple, rideBeats = 0;
        }
        const double z = beatZ(beat);
        const double length = rideBeats * unitsPerBeat;
        if (!fitsScroll(z, length)) break;

        // Sideways: a random step from the last platform, pulled back until the steering covers it
        // comfortably in the time the ball has.
        const float sway = kind == PlatformType::Moved ? profile.swayAmplitude : 0.0f;
        const float lane = std::max(0.0f, std::min(profile.lane, reach.maxX) - sway);
        const float seconds = static_cast<float>((z - steerFrom) / speed);
        // The step leans back toward the middle, so the track wanders across the lane instead of
        // hugging an edge.
        double target =
            std::clamp<double>(lastX * 0.7 + rng.Range(-profile.maxShift, profile.maxShift), -lane, lane);
        auto rangeAt = [&](double x) { return SideRange{Snap(x) - sway, Snap(x) + sway}; };
        for (int i = 0; i < 24 && !Comfortable(reach, last, rangeAt(target), seconds, profile.reachUse); ++i)
            target = lastX + (target - lastX) * 0.8;
        if (!Comfortable(reach, last, rangeAt(target), seconds, profile.reachUse))
            target = std::clamp<double>(lastX, -lane, lane);
        const float x = Snap(target);

        PlatformSetting p;
        p.Type = kind;
        p.X = x;
        p.Z = static_cast<float>(z);
        p.Length = static_cast<float>(length);
        if (kind == PlatformType::Moved) p.CurveMovement = SwayCurve(x, sway);
        // A colour change greets every new section; point decals mark some bars' first beats.
        p.IsPuffed = &section != lastSection;
        p.IsScored = !p.IsPuffed && beat % 4 == 0 && rng.Chance(profile.scoredShare);

        const double jump = z - jumpFrom;
        if (jump >= 2.0 * unitsPerBeat - 1e-6 && rng.Chance(profile.scoreBallShare)) {
            // Near the top of the ball's arc, halfway along the jump.
            const double height = std::clamp(jump * 0.5, 0.1, 1.65);
            track.ScoreBalls.push_back(
                {Snap((lastX + x) * 0.5), Snap(height * 0.85), static_cast<float>((jumpFrom + z) * 0.5)});
        }
        if (kind == PlatformType::Slide)
            for (int k = 1; k < rideBeats; ++k)
                track.ScoreBalls.push_back({x, 0.3f, static_cast<float>(z + k * unitsPerBeat)});
        track.PlatformSettings.push_back(p);

        cursorBeat = beat + rideBeats;
        steerFrom = kind == PlatformType::Slide ? z + length : z;
        jumpFrom = kind == PlatformType::Slide   ? z + length
                   : kind == PlatformType::Moved ? z + length - TrackLayout::kRideEndsEarly
                                                 : z;
        last = {x - sway, x + sway};
        lastX = x;
        lastSection = &section;
    }

    if (track.PlatformSettings.size() < 2)
        return AssetError{planFile, "music",
                          "the music \"" + sheet.name + "\" is too short for a track at this difficulty"};
    // Every landing is heard: a platform reaches the ball z / speed seconds in, on a hit. The first
    // one, waiting through a lead-in, is stood on and never landed on.
    for (size_t i = sheet.leadIn ? 1 : 0; i < track.PlatformSettings.size(); ++i) {
        const double seconds = track.PlatformSettings[i].Z / speed;
        if (sheet.DistanceToHit(seconds) > kMaxHitDistance) {
            char at[32];
            std::snprintf(at, sizeof at, "%.3f", seconds);
            return AssetError{planFile, "PlatformSettings[" + std::to_string(i) + "].Z",
                              "platform " + std::to_string(i) + " at " + at + " s of \"" + sheet.name +
                                  "\" has no kick, snare or clap hit within 10 ms"};
        }
    }
    // The generator must never ship a track the game cannot play.
    auto problems = TrackLayout::Check(track, reach, sheet.duration);
    if (!problems.empty())
        return AssetError{planFile, problems[0].field,
                          "generated layout breaks a rule of play: " + problems[0].what};
    return track;
}

}  // namespace sb::layout
