// Lays a track over its music: platforms on beats (z = beat * SpeedScale, so each platform reaches
// the ball on its beat), on the accents where the drums play and as rides and slides where they rest,
// sideways positions the steering can reach in the time of each jump, decals (a colour change at
// every new section, point decals on some bars' first beats), score balls over the longer jumps and
// along slides, and a GUID derived from the track's name. The same inputs give the same track.
#pragma once
#include <string>

#include "gameplay/LevelDataset.h"
#include "platform/assets/LoadResult.h"
#include "trackgen/gen/BeatSheet.h"
#include "trackgen/gen/TrackPlan.h"

namespace sb::trackgen {

// `planFile` names the description in messages. Fails when the music leaves no room for a track, or
// when the result would break a rule of play (TrackLayout), which is a fault of the generator.
LoadResult<LevelDataset> GenerateTrack(const BeatSheet& sheet, const TrackPlan& plan,
                                       const std::string& planFile);

}  // namespace sb::trackgen
