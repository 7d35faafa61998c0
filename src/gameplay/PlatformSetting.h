// One designed platform of a track: its kind, where it sits (track-local X and Z), the length of its
// tail, its decals and its sideways motion curve. A value record inside the track asset.
#pragma once
#include <nlohmann/json.hpp>

#include "gameplay/PlatformType.h"
#include "platform/core/AnimationCurve.h"

namespace sb {

class JsonNode;

struct PlatformSetting {
    PlatformType Type = PlatformType::Simple;
    float X = 0;  // sideways position of the origin
    float Z = 0;  // position of the origin along the track
    float Length =
        0;  // from the origin to the tail (end of a slide or of a moved platform's ride); 0 or more
    bool IsScored = false;         // carries a point decal
    bool IsPuffed = false;         // carries a footprint decal; landing on it switches the colour style
    AnimationCurve CurveMovement;  // sideways motion over time; no keys: the platform stands still

    // Reads one entry of a track's platform list. Only the designed kinds (Simple, Moved, Slide) may be
    // listed: None and Finish are placed by the builder.
    static PlatformSetting Read(const JsonNode& node);
    nlohmann::json ToJson() const;

    bool operator==(const PlatformSetting&) const = default;
};

}  // namespace sb
