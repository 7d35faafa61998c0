/*
 * Tests a level's platform list against the scroll speed and the steering model and describes each
 * broken rule as a field name with a readable message. Check takes the platforms in list order,
 * first one by one for the lane limits, then in neighbouring pairs for jump length and sideways
 * reach, and last measures the whole track against scroll time and music. Speed turns distances
 * into seconds, and SideRange supplies the sideways extremes for both the lane and the reach
 * tests.
 */
#include "content/TrackLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sb {
namespace {

// Short decimal text for messages: at most two decimals, no trailing zeros ("4", "0.35", "-1.5").
std::string Num(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    // The two forced decimals guarantee a point, which stops the loop before whole digits: 100.00
    // becomes "100." and then "100".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.001 prints as -0.00 and would otherwise end as "-0".
    if (s == "-0") s = "0";
    return s;
}

std::string Field(size_t index, const char* name) {
    return "PlatformSettings[" + std::to_string(index) + "]." + name;
}

std::string LaneText(const SteeringReach& reach) {
    return Num(reach.minX) + " .. " + Num(reach.maxX);
}

}  // namespace

double TrackLayout::Speed(const LevelDataset& track) {
    return static_cast<double>(track.BPM) / 60.0 * static_cast<double>(track.SpeedScale);
}

double TrackLayout::FinishZ(const LevelDataset& track) {
    if (track.PlatformSettings.empty()) return kFinishGap;
    const PlatformSetting& last = track.PlatformSettings.back();
    return static_cast<double>(last.Z) + last.Length + kFinishGap;
}

std::pair<float, float> TrackLayout::SideRange(const PlatformSetting& platform) {
    const AnimationCurve& curve = platform.CurveMovement;
    if (curve.Length() == 0) return {platform.X, platform.X};
    // The sway plays the curve over t in 0..1; Hermite segments can overshoot their keys, so sample.
    constexpr int kSamples = 64;
    float lo = curve.Evaluate(0.0f), hi = lo;
    for (int i = 1; i <= kSamples; ++i) {
        float v = curve.Evaluate(static_cast<float>(i) / kSamples);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // A key can peak between two samples: one at 0.3 lies between 19/64 and 20/64. Keys outside
    // 0..1 are skipped because the sway does not reach them.
    for (const Keyframe& k : curve.Keys()) {
        if (k.time < 0.0f || k.time > 1.0f) continue;
        lo = std::min(lo, k.value);
        hi = std::max(hi, k.value);
    }
    return {lo, hi};
}

std::vector<LayoutProblem> TrackLayout::Check(const LevelDataset& track, const SteeringReach& reach,
                                              std::optional<double> musicSeconds) {
    std::vector<LayoutProblem> problems;
    const auto& platforms = track.PlatformSettings;
    const double speed = Speed(track);
    // The negated test also returns here for a NaN speed; the divisions by speed and the uses of
    // back() and size() - 1 below depend on this exit.
    if (platforms.empty() || !(speed > 0.0)) return problems;  // the loader refuses both

    if (platforms[0].Z != 0.0f)
        problems.push_back({Field(0, "Z"), "expected 0, found " + Num(platforms[0].Z) +
                                               ": the ball starts standing on the first platform at z 0"});

    for (size_t i = 0; i < platforms.size(); ++i) {
        const PlatformSetting& p = platforms[i];
        auto [lo, hi] = SideRange(p);
        if (reach.InLane(lo) && reach.InLane(hi)) continue;
        if (p.CurveMovement.Length() == 0)
            problems.push_back(
                {Field(i, "X"), Num(p.X) + " lies outside the steering lane " + LaneText(reach)});
        else
            problems.push_back({Field(i, "CurveMovement"), "sways over " + Num(lo) + " .. " + Num(hi) +
                                                               ", outside the steering lane " +
                                                               LaneText(reach)});
    }

    for (size_t j = 1; j < platforms.size(); ++j) {
        const PlatformSetting& prev = platforms[j - 1];
        const PlatformSetting& next = platforms[j];
        // Where the jump to `next` starts: the platform itself, the end of a slide, or (for a ride)
        // half a unit before the barrier at the moved platform's tail.
        double jumpFrom = prev.Z, steerFrom = prev.Z;
        // A slide at z 4 of length 3 with the next platform at z 9 moves both starts to 7, leaving
        // 2 units for the jump and for steering. A ride with the same numbers jumps from 6.5 but
        // steers from 4, so steering gets 5 units.
        if (prev.Type == PlatformType::Slide) {
            jumpFrom = steerFrom = static_cast<double>(prev.Z) + prev.Length;
        } else if (prev.Type == PlatformType::Moved) {
            // The ball steers freely during the ride (the platform follows it), so only the jump's
            // start moves.
            jumpFrom = static_cast<double>(prev.Z) + prev.Length - kRideEndsEarly;
            // Needed before the length test below: a platform exactly at the barrier leaves a jump
            // of 0.5, which would pass the minimum of 0.1.
            if (next.Z <= prev.Z + prev.Length) {
                problems.push_back({Field(j, "Z"), Num(next.Z) + " is not past the barrier at " +
                                                       Num(prev.Z + prev.Length) +
                                                       " that ends the moved platform before it"});
                continue;
            }
        }
        // Also catches platforms out of order, whose difference is negative, so the reach test
        // below is not given such a gap.
        if (next.Z - jumpFrom < kMinJump) {
            problems.push_back(
                {Field(j, "Z"),
                 Num(next.Z) + " leaves a jump of " + Num(next.Z - jumpFrom) + " from " +
                     std::string(prev.Type == PlatformType::Slide ? "the end of the slide before it"
                                                                  : "the platform before it") +
                     " (at least " + Num(kMinJump) + " is needed to land on the beat)"});
            continue;
        }

        const float seconds = static_cast<float>((next.Z - steerFrom) / speed);
        auto [fromLo, fromHi] = SideRange(prev);
        auto [toLo, toHi] = SideRange(next);
        // Tries the four pairs of extremes, as a swaying platform may be at either end. If no
        // shortfall exceeds -1 the starting values stay, but then nothing is reported.
        float worst = -1.0f, worstFrom = fromLo, worstTo = toLo;
        for (float from : {fromLo, fromHi})
            for (float to : {toLo, toHi}) {
                float s = reach.Shortfall(from, to, seconds, reach.hitHalfWidth);
                if (s > worst) worst = s, worstFrom = from, worstTo = to;
            }
        // The small margin keeps rounding from being reported. The needed distance stops at the
        // edge of the hit window: from -1.5 to 1.5 with a half width of 0.9 it is 3 - 0.9 = 2.1.
        if (worst > 1e-4f) {
            const float need = std::abs(worstTo - worstFrom) - reach.hitHalfWidth;
            problems.push_back({Field(j, next.CurveMovement.Length() ? "CurveMovement" : "X"),
                                "a sideways jump from " + Num(worstFrom) + " (platform " +
                                    std::to_string(j - 1) + ") to " + Num(worstTo) + " needs " + Num(need) +
                                    " of steering in " + Num(seconds) + " s; at most " +
                                    Num(reach.MaxTravel(worstFrom, worstTo, seconds)) +
                                    " is reachable at the track's speed of " + Num(speed) + " units/s"});
        }
    }

    // At 4 units per second the limit of 100 s is 400 units, so the last tail may lie at z 396 at
    // most.
    const double finishSeconds = FinishZ(track) / speed;
    if (finishSeconds > kScrollSeconds)
        problems.push_back({Field(platforms.size() - 1, "Z"),
                            "the finish at z " + Num(FinishZ(track)) + " is reached after " +
                                Num(finishSeconds) + " s of scroll; the track stops scrolling after " +
                                Num(kScrollSeconds) + " s"});
    if (musicSeconds) {
        const PlatformSetting& last = platforms.back();
        const double lastSeconds = (static_cast<double>(last.Z) + last.Length) / speed;
        if (lastSeconds > *musicSeconds)
            problems.push_back(
                {Field(platforms.size() - 1, "Z"), "reached " + Num(lastSeconds) +
                                                       " s into the track, after its music ends at " +
                                                       Num(*musicSeconds) + " s"});
    }
    return problems;
}

}  // namespace sb
