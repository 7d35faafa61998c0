// How a difficulty shapes a generated track: how short a jump may get, how far and how fast
// platforms step sideways, how long rides and slides last, how far
// moved platforms sway, and how often score balls and decals appear.
#pragma once
#include "gameplay/SongDifficulty.h"

namespace sb::trackgen {

struct DifficultyProfile {
    int minGapBeats;        // no jump is shorter than this many beats
    double minJumpSeconds;  // nor shorter than this (rounded up to whole beats)
    float maxShift;         // largest sideways step between neighbours
    float lane;             // platforms stay within -lane .. lane
    float reachUse;         // share of the steering's reach a jump may ask for (after the Perfect window)
    int rideBeats;          // length of rides and slides
    float swayAmplitude;    // half the side-to-side travel of a moved platform
    double movedShare;      // of rides and slides, the share that are moved platforms
    double
        busyTailShare;  // chance of a ride or slide where the drums play (none on Hard: every hit is a jump)
    double scoreBallShare;  // chance of a score ball over a jump of two beats or more
    double scoredShare;     // chance of a point decal on a platform on a bar's first beat

    static const DifficultyProfile& For(SongDifficulty difficulty);
};

}  // namespace sb::trackgen
