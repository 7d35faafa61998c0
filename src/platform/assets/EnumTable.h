// Name tables of the enumerations stored in asset files. An enum value is written by name and read
// back either by name or by its 32-bit integer value, so both hand-written and generated files load.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sb {

template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

template <class E>
using EnumTable = std::span<const EnumName<E>>;

template <class E>
constexpr std::string_view EnumToString(EnumTable<E> table, E value) {
    for (const auto& e : table)
        if (e.value == value) return e.name;
    return {};
}

template <class E>
constexpr std::optional<E> EnumFromString(EnumTable<E> table, std::string_view name) {
    for (const auto& e : table)
        if (e.name == name) return e.value;
    return std::nullopt;
}

template <class E>
constexpr std::optional<E> EnumFromInt(EnumTable<E> table, int64_t value) {
    for (const auto& e : table)
        if (static_cast<int64_t>(e.value) == value) return e.value;
    return std::nullopt;
}

// "one of None (0), Simple (1), Moved (2)": the expectation text of error messages.
template <class E>
std::string EnumChoices(EnumTable<E> table) {
    std::string s = "one of ";
    for (size_t i = 0; i < table.size(); ++i) {
        if (i) s += ", ";
        s += table[i].name;
        s += " (";
        s += std::to_string(static_cast<int64_t>(table[i].value));
        s += ")";
    }
    return s;
}

}  // namespace sb
