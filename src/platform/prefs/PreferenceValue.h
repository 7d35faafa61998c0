// What the preferences store holds: each key maps to a 32-bit integer or a string. Keys are kept
// sorted, which is also the order in which they are written to disk.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace sb {

using PreferenceValue = std::variant<std::int32_t, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

}  // namespace sb
