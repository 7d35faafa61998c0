/*
 * Holds a value over time as keyframes, evaluates it by cubic interpolation, and reads and writes
 * it as JSON. The constructor, AddKey and FromJson all leave the keys with finite, strictly
 * increasing times; Evaluate needs that order for its binary search, and Hermite needs it to
 * divide by a segment's length. The constructor and AddKey drop or refuse a key that breaks the
 * order, while FromJson rejects the whole input with a message saying where it failed.
 */
#include "platform/core/AnimationCurve.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

namespace sb {

namespace {

// Compares time alone, so two keys at the same time count as equal whatever their values; sorting
// and AddKey's search must share this order.
bool TimeBefore(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Cubic Hermite between two keys; the tangents are slopes, so they are scaled by the segment's length.
float Hermite(const Keyframe& k0, const Keyframe& k1, float t) {
    // An infinite tangent on either side of the segment makes it a step: the left key's value
    // holds until the next key's time. Without this return the infinity would spread through the
    // sum below.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float dt = k1.time - k0.time;
    float s = (t - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    // With keys (0, 0) and (2, 4) and both tangents 2, m0 and m1 are 4; at t = 1, s is 0.5 and the
    // sum is 0 + 0.5 + 2 - 0.5 = 2, the midpoint of the straight line.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

std::string FormatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// JSON spelling of a tangent: numbers as they are, infinite (stepped) tangents as text.
nlohmann::json TangentToJson(float v) {
    // JSON has no literal for infinity, so it is written as the same two strings that ReadNumber
    // accepts for tangents.
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

// Reads one numeric field of a key into `out`. Missing optional fields leave `out` unchanged.
bool ReadNumber(const nlohmann::json& key, const char* name, const std::string& path, bool required,
                bool allowInfinity, float& out, std::string& error) {
    auto it = key.find(name);
    std::string field = path + "." + name;
    if (it == key.end()) {
        if (!required) return true;
        error = field + ": missing";
        return false;
    }
    if (allowInfinity && it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        if (s == "Infinity" || s == "-Infinity") {
            out = s[0] == '-' ? -INFINITY : INFINITY;
            return true;
        }
    }
    if (!it->is_number()) {
        error = field + ": expected a number, got " + it->type_name();
        return false;
    }
    double d = it->get<double>();
    // Checked as a double before narrowing: 1e39 is a valid double but does not fit a float.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
        error = field + ": number out of range (" + FormatNumber(d) + ")";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Must come before the sort: a NaN time compares false with everything and would break the
    // ordering the sort requires.
    std::erase_if(keys_, [](const Keyframe& k) { return !std::isfinite(k.time); });
    // Stable, so among keys with equal times the one given first survives the unique below: times
    // 2, 1, 1 become 1 (the earlier of the pair) and 2.
    std::stable_sort(keys_.begin(), keys_.end(), TimeBefore);
    auto last = std::unique(keys_.begin(), keys_.end(),
                            [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; });
    keys_.erase(last, keys_.end());
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
    if (t1 < t0) {
        std::swap(t0, t1);
        std::swap(v0, v1);
    }
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe{t0, value, 0, 0}, Keyframe{t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
    // Flat tangents at both ends give a slow start and finish: from 0 to 1, a quarter of the way
    // through the value is only 0.15625. Keys given in reverse are sorted by the constructor.
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (!(t > first.time)) return first.value;  // also a NaN time
    if (t >= last.time) return last.value;
    // First key strictly after t; it exists and is not the first key, by the two checks above.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.time; });
    // At exactly a key's time that key is the left one, so s is 0 and a stepped segment switches
    // to its new value right there.
    return Hermite(*(next - 1), *next, t);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, TimeBefore);
    // An occupied time is refused rather than overwritten, and the curve stays unchanged.
    // Otherwise the result is the new key's index, and later keys move up by one.
    if (at != keys_.end() && at->time == key.time) return -1;
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : keys_)
        keys.push_back({{"time", k.time},
                        {"value", k.value},
                        {"inTangent", TangentToJson(k.inTangent)},
                        {"outTangent", TangentToJson(k.outTangent)}});
    return {{"keys", std::move(keys)}};
}

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = std::string("curve: expected an object with a \"keys\" array, got ") + json.type_name();
        return std::nullopt;
    }
    // Unknown fields are errors here and in each key, so a misspelled optional tangent is reported
    // instead of silently keeping its default.
    for (const auto& item : json.items())
        if (item.key() != "keys") {
            error = "curve: unknown field \"" + item.key() + "\"";
            return std::nullopt;
        }
    auto keysIt = json.find("keys");
    if (keysIt == json.end()) {
        error = "keys: missing";
        return std::nullopt;
    }
    if (!keysIt->is_array()) {
        error = std::string("keys: expected an array, got ") + keysIt->type_name();
        return std::nullopt;
    }
    AnimationCurve curve;
    curve.keys_.reserve(keysIt->size());
    for (size_t i = 0; i < keysIt->size(); ++i) {
        const nlohmann::json& jk = (*keysIt)[i];
        std::string path = "keys[" + std::to_string(i) + "]";
        if (!jk.is_object()) {
            error = path + ": expected an object, got " + jk.type_name();
            return std::nullopt;
        }
        for (const auto& item : jk.items()) {
            const std::string& name = item.key();
            if (name != "time" && name != "value" && name != "inTangent" && name != "outTangent") {
                error = path + ": unknown field \"" + name + "\"";
                return std::nullopt;
            }
        }
        Keyframe k;
        if (!ReadNumber(jk, "time", path, true, false, k.time, error) ||
            !ReadNumber(jk, "value", path, true, false, k.value, error) ||
            !ReadNumber(jk, "inTangent", path, false, true, k.inTangent, error) ||
            !ReadNumber(jk, "outTangent", path, false, true, k.outTangent, error))
            return std::nullopt;
        // The keys go in directly, without the constructor's sorting, so the order is enforced
        // here; an equal time fails too.
        if (!curve.keys_.empty() && !(k.time > curve.keys_.back().time)) {
            error = path + ".time: keys must be in increasing time order (" + FormatNumber(k.time) +
                    " follows " + FormatNumber(curve.keys_.back().time) + ")";
            return std::nullopt;
        }
        curve.keys_.push_back(k);
    }
    return curve;
}

// Only the parsing can throw on malformed text, and that becomes an error message like those of
// FromJson.
std::optional<AnimationCurve> AnimationCurve::Parse(const std::string& text, std::string& error) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("curve: malformed JSON: ") + e.what();
        return std::nullopt;
    }
    return FromJson(json, error);
}

}  // namespace sb
