// One designed platform of a track: its kind, where it sits (track-local X and Z), the length of its
// tail, its decals and its sideways motion curve. A value record inside the track asset, with the
// geometry helpers the game uses and the authoring operations that fill a record from a hand-placed
// design scene.
#pragma once
#include <nlohmann/json.hpp>

#include "gameplay/PlatformType.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Math.h"

namespace sb {

class JsonNode;
class PlacedPlatform;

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

    // The tail relative to the origin: (0, 0, Length).
    Vector3 GetLengthPosition() const { return Vector3{0, 0, 1} * Length; }
    // The origin: (X, 0, Z).
    Vector3 GetPosition() const { return {X, 0, Z}; }

    // ---- authoring (a track's list built from a hand-placed scene) ----
    // X and Z from a position (its y is ignored).
    void SetPosition(Vector3 position) {
        X = position.x;
        Z = position.z;
    }
    // Length from the tail's position: tailPosition.z - Z.
    void SetLength(Vector3 tailPosition) { Length = tailPosition.z - Z; }
    // Fills the record from a placed platform: kind, decals and curve; X and Z from its world
    // position; Length from the world z of a moved platform's trigger object or of a slide's third
    // child (other kinds keep Length). A moved platform without a trigger or a slide with fewer than
    // three children keeps Length too, with a warning naming the platform.
    void SetPlatformData(const PlacedPlatform& platform);

    bool operator==(const PlatformSetting&) const = default;
};

}  // namespace sb
