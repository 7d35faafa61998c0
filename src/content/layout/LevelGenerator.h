// Lays a track over its music: platforms on beats (z = beat * SpeedScale, so each platform reaches
// the ball on its beat) that carry a kick, snare or clap hit, so every landing is heard; simple
// platforms where the backbeat plays, rides and slides where it rests (landing on its pulse),
// sideways positions the steering can reach in the time of each jump, decals (a colour change at
// every new section, point decals on some bars' first beats), score balls over the longer jumps and
// along slides, and a GUID derived from the track's name. The same inputs give the same track.
#pragma once
#include <string>

#include "content/layout/BeatSheet.h"
#include "content/layout/TrackPlan.h"
#include "gameplay/LevelDataset.h"
#include "platform/assets/LoadResult.h"

namespace sb::layout {

// Platforms must land within this of a kick, snare or clap hit of the music.
constexpr double kMaxHitDistance = 0.010;

// `planFile` names the description in messages. Fails when the music leaves no room for a track,
// when a platform (the first, at the start of the music, included, unless it waits through the
// sheet's lead-in) has no hit within kMaxHitDistance, or when the result would break a rule of play
// (TrackLayout), which is a fault of the generator.
LoadResult<LevelDataset> GenerateTrack(const BeatSheet& sheet, const TrackPlan& plan,
                                       const std::string& planFile);

}  // namespace sb::layout
