// Writing asset records as JSON in the same shapes JsonNode reads: vectors as [x, y(, z)], references
// as a path string or null, enums by name, floats in their shortest exact decimal form (0.1f is
// written "0.1", not "0.10000000149011612", and reads back as the same float).
#pragma once
#include <charconv>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRef.h"
#include "platform/assets/EnumTable.h"
#include "platform/core/Math.h"

namespace sb {

inline nlohmann::json FloatToJson(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, v);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

inline nlohmann::json Vec2ToJson(Vector2 v) {
    return nlohmann::json::array({FloatToJson(v.x), FloatToJson(v.y)});
}

inline nlohmann::json Vec3ToJson(Vector3 v) {
    return nlohmann::json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)});
}

inline nlohmann::json RefToJson(const AssetRef& ref) {
    return ref.Empty() ? nlohmann::json(nullptr) : nlohmann::json(ref.Path());
}

template <class E>
nlohmann::json EnumToJson(EnumTable<E> table, E value) {
    std::string_view name = EnumToString(table, value);
    if (name.empty()) return static_cast<int64_t>(value);  // a value outside the table keeps its number
    return std::string(name);
}

}  // namespace sb
