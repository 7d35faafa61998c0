// Animation curves: a list of keys (time, value, in and out tangents) kept sorted by time, evaluated
// with cubic Hermite interpolation between neighbouring keys and held at the first / last value outside
// them. Used for platform side-to-side motion, jump heights, squeeze weights and custom tween eases.
// A curve reads and writes its JSON form {"keys":[{"time":..,"value":..,"inTangent":..,"outTangent":..}]}.
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sb {

// One key of a curve. Tangents are slopes (value units per time unit); an infinite tangent makes the
// segment next to it a step that holds the earlier key's value.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    // A curve without keys: evaluates to 0 everywhere.
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time. Of several keys at the same time the first one given
    // is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line from (t0, v0) to (t1, v1). Equal times give a one-key curve holding v1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat curve at `value` between t0 and t1.
    static AnimationCurve Constant(float t0, float t1, float value);
    // Smooth S-shaped move from (t0, v0) to (t1, v1) with flat tangents at both ends.
    // Equal times give a one-key curve holding v1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Value at time t: Hermite between the keys around t, the first key's value before it, the last
    // key's value after it; one key is a constant, no keys give 0. Allocates nothing.
    float Evaluate(float t) const;

    // Number of keys.
    int Length() const { return static_cast<int>(keys_.size()); }
    const std::vector<Keyframe>& Keys() const { return keys_; }
    // Inserts a key at its place by time; returns its index, or -1 (nothing changed) when a key with
    // the same time exists already.
    int AddKey(const Keyframe& key);
    void Clear() { keys_.clear(); }

    bool operator==(const AnimationCurve&) const = default;

    // JSON form of the curve.
    nlohmann::json ToJson() const;
    // Reads a curve from its JSON form. On bad input returns nothing and sets `error` to a message
    // naming the field ("keys[2].time: expected a number"). `time` and `value` are required, the
    // tangents default to 0; keys must be in strictly increasing time order; unknown fields are errors.
    // Never throws.
    static std::optional<AnimationCurve> FromJson(const nlohmann::json& json, std::string& error);
    // The same from JSON text (a syntax error is reported with its position).
    static std::optional<AnimationCurve> Parse(const std::string& text, std::string& error);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace sb
