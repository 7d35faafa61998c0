/*
 * Moves a platform's design record between JSON, memory and a platform placed by hand in a scene.
 * Read reports problems through the node's reader and still returns a record, possibly partly
 * filled, so the caller has to check the reader before using it. ToJson writes the same seven keys
 * that Read accepts, so a new field has to be added to both.
 */
#include "gameplay/PlatformSetting.h"

#include "gameplay/PlacedPlatform.h"
#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace sb {
namespace {

// The curve reader reports "keys[2].time: what" (or "curve: what" for the whole curve); the field
// part is appended to the node's path.
void FailCurve(const JsonNode& node, const std::string& error) {
    // In "keys[2].time: what" the separator is at index 12, so the path gains ".keys[2].time" and
    // the message starts at index 14. Text without a separator is reported whole on the node.
    size_t sep = error.find(": ");
    if (sep == std::string::npos) {
        node.Fail(error);
        return;
    }
    std::string where = error.substr(0, sep), what = error.substr(sep + 2);
    if (where == "curve")
        node.Fail(what);
    else
        node.Reader().Fail(node.Path() + "." + where, what);
}

}  // namespace

PlatformSetting PlatformSetting::Read(const JsonNode& node) {
    PlatformSetting p;
    if (!node.ExpectObject({"Type", "X", "Z", "Length", "IsScored", "IsPuffed", "CurveMovement"})) return p;
    JsonNode type = node["Type"];
    p.Type = type.Enum(PlatformTypeNames());
    bool designed =
        p.Type == PlatformType::Simple || p.Type == PlatformType::Moved || p.Type == PlatformType::Slide;
    // A missing type, or a reader that has already failed, gets no further complaint here.
    if (!designed && type.Exists() && !node.Reader().Failed())
        type.Fail(
            "expected Simple, Moved or Slide (None and Finish are placed by the level builder), found " +
            std::string(ToString(p.Type)));
    p.X = node["X"].Float();
    p.Z = node["Z"].Float();
    p.Length = node["Length"].FloatOr(0.0f, {.min = 0.0f});
    p.IsScored = node["IsScored"].BoolOr(false);
    p.IsPuffed = node["IsPuffed"].BoolOr(false);
    JsonNode curve = node["CurveMovement"];
    // An absent or null curve is accepted and leaves the record's default curve in place.
    if (curve.Exists() && !curve.IsNull()) {
        std::string error;
        if (auto c = AnimationCurve::FromJson(*curve.Raw(), error))
            p.CurveMovement = std::move(*c);
        else
            FailCurve(curve, error);
    }
    return p;
}

nlohmann::json PlatformSetting::ToJson() const {
    return {{"Type", EnumToJson(PlatformTypeNames(), Type)},
            {"X", FloatToJson(X)},
            {"Z", FloatToJson(Z)},
            {"Length", FloatToJson(Length)},
            {"IsScored", IsScored},
            {"IsPuffed", IsPuffed},
            {"CurveMovement", CurveMovement.ToJson()}};
}

void PlatformSetting::SetPlatformData(const PlacedPlatform& platform) {
    Type = platform.PlacedType();
    IsScored = platform.PlacedIsScored();
    IsPuffed = platform.PlacedIsPuffed();
    CurveMovement = platform.PlacedCurveMovement();
    const Transform& t = platform.PlacedTransform();
    SetPosition(t.Position());
    const Transform* tail = nullptr;
    std::string_view missing;
    if (Type == PlatformType::Moved) {
        tail = platform.TriggerObject();
        missing = "has no trigger object";
    } else if (Type == PlatformType::Slide) {
        // Index 2 exists only from three children up, so the count is checked before the access.
        tail = t.ChildCount() > 2 ? t.Child(2) : nullptr;
        missing = "has fewer than three children";
    } else {
        // Other kinds have no tail to measure, so Length stays as it was.
        return;
    }
    if (!tail) {
        Log::Warning("PlatformSetting: " + std::string(ToString(Type)) + " platform '" + t.Owner().Name() +
                     "' " + std::string(missing) + "; its Length is kept");
        // By now the kind, flags, curve and position have been overwritten; only Length is still
        // the earlier value.
        return;
    }
    SetLength(tail->Position());
}

}  // namespace sb
