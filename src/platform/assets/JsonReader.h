// Reading asset records out of JSON, for every loader of the engine and the game.
//
//   JsonReader   one read of one file: its name and the first error met (later ones are dropped, so
//                the message points at the root cause).
//   JsonNode     a position in the document with its field path ("PlatformSettings[3].Z"); typed
//                reads of required and optional values, enums, refs, vectors and arrays.
//   ParseJson    text -> document, with syntax errors turned into an AssetError.
//
// Lists of independent entries (sounds, effects, catalogue tracks...) are read with Entries: each
// entry is read on its own, and one that does not read is left out with one error line while the
// rest are kept. Array stays all-or-nothing, for lists where a partial record makes no sense.
//
// A read never throws and never stops half-way: a missing or ill-typed value records the error and
// yields a neutral value, so a loader reads straight through and checks reader.Failed() once at the
// end. Error texts name what was expected and the kind of value found, never long stretches of content.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRef.h"
#include "platform/assets/EnumTable.h"
#include "platform/assets/LoadResult.h"
#include "platform/core/Math.h"

namespace sb {

class JsonNode;

class JsonReader {
public:
    explicit JsonReader(std::string file) : file_(std::move(file)) {}
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    JsonNode Root(const nlohmann::json& document);

    const std::string& File() const { return file_; }
    bool Failed() const { return failed_; }
    const AssetError& Error() const { return error_; }
    // Records an error at `field`; only the first one is kept.
    void Fail(std::string field, std::string what);

    // Entries left out of lists read with JsonNode::Entries, in the order met; each was logged once
    // as an error line when it was dropped.
    const std::vector<AssetError>& Dropped() const { return dropped_; }
    void Drop(AssetError error);

private:
    std::string file_;
    bool failed_ = false;
    AssetError error_;
    std::vector<AssetError> dropped_;
};

struct IntRange {
    int32_t min = std::numeric_limits<int32_t>::min();
    int32_t max = std::numeric_limits<int32_t>::max();
};

struct FloatRange {
    float min = -std::numeric_limits<float>::infinity();
    float max = std::numeric_limits<float>::infinity();
    bool minExclusive = false;  // true: the value must be greater than min
};

struct ArrayRule {
    size_t minCount = 0;       // fewer entries is an error
    bool nullEntries = false;  // null entries are allowed and read as a default-constructed value
    bool optional = false;     // a missing array reads as empty instead of being an error
};

// What is left in a list read with JsonNode::Entries where an entry did not read.
enum class DroppedEntry {
    Remove,     // the entry is taken out; later entries move up
    KeepPlace,  // a default-constructed value stands in, for lists indexed by position
};

class JsonNode {
public:
    JsonNode(JsonReader& reader, const nlohmann::json* value, std::string path)
        : reader_(&reader), value_(value), path_(std::move(path)) {}

    bool Exists() const { return value_ != nullptr; }
    bool IsNull() const { return value_ && value_->is_null(); }
    const std::string& Path() const { return path_; }
    JsonReader& Reader() const { return *reader_; }
    const nlohmann::json* Raw() const { return value_; }

    // Checks that this node is an object holding no field outside `knownFields` (a misspelt field
    // would otherwise be silently ignored). Returns false, with the error recorded, if not.
    bool ExpectObject(std::initializer_list<std::string_view> knownFields) const;
    // The named field (not Exists() when absent or when this node is not an object).
    JsonNode operator[](std::string_view name) const;
    // The entry at `index` of an array (not Exists() when out of range or not an array).
    JsonNode At(size_t index) const;

    // Required values: a missing node or a value of another type is an error.
    std::string String() const;
    int32_t Int(IntRange range = {}) const;
    float Float(FloatRange range = {}) const;
    bool Bool() const;
    Vector2 Vec2() const;  // [x, y]
    Vector3 Vec3() const;  // [x, y, z]
    AssetRef Ref() const;  // a relative path; null and a missing field are errors
    template <class E>
    E Enum(EnumTable<E> table) const;

    // Optional values: a missing field gives the fallback; a present one must be well formed.
    std::string StringOr(std::string fallback) const;
    int32_t IntOr(int32_t fallback, IntRange range = {}) const;
    float FloatOr(float fallback, FloatRange range = {}) const;
    bool BoolOr(bool fallback) const;
    Vector2 Vec2Or(Vector2 fallback) const;
    AssetRef RefOrNone() const;  // missing or null: none
    template <class E>
    E EnumOr(EnumTable<E> table, E fallback) const;

    // Reads every entry with readElement(JsonNode) -> T.
    template <class F>
    auto Array(F&& readElement, ArrayRule rule = {}) const -> std::vector<std::invoke_result_t<F&, JsonNode>>;

    // Reads every entry with readElement(JsonNode) -> T, each on its own: an entry whose read records
    // an error is dropped (see DroppedEntry) and reported once as "file: path: what; entry left out",
    // and the read as a whole goes on. A missing array, another kind of value or fewer than
    // rule.minCount entries (before or after the drops) are still errors of the whole read.
    template <class F>
    auto Entries(F&& readElement, ArrayRule rule = {}, DroppedEntry dropped = DroppedEntry::Remove) const
        -> std::vector<std::invoke_result_t<F&, JsonNode>>;

    // Records `what` as the error at this node's path.
    void Fail(std::string what) const { reader_->Fail(path_, std::move(what)); }
    // Records `what` when the condition does not hold; returns the condition.
    bool Check(bool condition, std::string_view what) const;

    // "a string", "an array"... the kind of the value at this node, for messages.
    std::string KindName() const;

private:
    void FailType(std::string_view expected) const;
    bool ExpectPresent(std::string_view expected) const;
    bool ExpectNumbers(size_t count, std::string_view expected) const;
    // The array checks shared by Array and Entries; false (error recorded or nothing to read) stops.
    bool ExpectArray(ArrayRule rule) const;

    JsonReader* reader_;
    const nlohmann::json* value_;
    std::string path_;
};

// Bounds of one JSON asset, met while parsing: the largest assets (tracks with hundreds of platforms)
// hold a few thousand values a few levels deep, so these leave room without letting a hostile file make
// the parser build a document many times its size.
constexpr int kMaxJsonDepth = 32;
constexpr size_t kMaxJsonValues = size_t{1} << 18;

// Parses JSON text. A syntax error, or a document nested deeper or holding more values than the bounds
// above, becomes an AssetError for `file`; with `quiet` the message gives only the position, never the
// text around it (for files that hold secrets).
LoadResult<nlohmann::json> ParseJson(std::string_view text, const std::string& file, bool quiet = false);

// ---- templates ----------------------------------------------------------------------------------

template <class E>
E JsonNode::Enum(EnumTable<E> table) const {
    E fallback = table.empty() ? E{} : table[0].value;
    if (value_ && value_->is_string()) {
        const auto& s = value_->template get_ref<const std::string&>();
        if (auto e = EnumFromString(table, s)) return *e;
        std::string shown = s.size() > 40 ? s.substr(0, 40) + "..." : s;
        Fail("expected " + EnumChoices(table) + ", found \"" + shown + "\"");
    } else if (value_ && value_->is_number_integer()) {
        if (!value_->is_number_unsigned() || value_->template get<uint64_t>() <= INT64_MAX)
            if (auto e = EnumFromInt(table, value_->template get<int64_t>())) return *e;
        Fail("expected " + EnumChoices(table) + ", found " + value_->dump());
    } else if (ExpectPresent(EnumChoices(table))) {
        FailType(EnumChoices(table));
    }
    return fallback;
}

template <class E>
E JsonNode::EnumOr(EnumTable<E> table, E fallback) const {
    return Exists() ? Enum(table) : fallback;
}

template <class F>
auto JsonNode::Array(F&& readElement, ArrayRule rule) const
    -> std::vector<std::invoke_result_t<F&, JsonNode>> {
    using T = std::invoke_result_t<F&, JsonNode>;
    std::vector<T> out;
    if (!ExpectArray(rule)) return out;
    out.reserve(value_->size());
    for (size_t i = 0; i < value_->size(); ++i) {
        const nlohmann::json& item = (*value_)[i];
        if (rule.nullEntries && item.is_null()) {
            out.push_back(T{});
            continue;
        }
        out.push_back(readElement(JsonNode(*reader_, &item, path_ + "[" + std::to_string(i) + "]")));
    }
    return out;
}

template <class F>
auto JsonNode::Entries(F&& readElement, ArrayRule rule, DroppedEntry dropped) const
    -> std::vector<std::invoke_result_t<F&, JsonNode>> {
    using T = std::invoke_result_t<F&, JsonNode>;
    std::vector<T> out;
    if (!ExpectArray(rule)) return out;
    out.reserve(value_->size());
    for (size_t i = 0; i < value_->size(); ++i) {
        const nlohmann::json& item = (*value_)[i];
        if (rule.nullEntries && item.is_null()) {
            out.push_back(T{});
            continue;
        }
        JsonReader entryReader(reader_->File());
        T value = readElement(JsonNode(entryReader, &item, path_ + "[" + std::to_string(i) + "]"));
        if (!entryReader.Failed()) {
            out.push_back(std::move(value));
            continue;
        }
        reader_->Drop(entryReader.Error());
        if (dropped == DroppedEntry::KeepPlace) out.push_back(T{});
    }
    if (out.size() < rule.minCount)
        Fail("expected at least " + std::to_string(rule.minCount) +
             (rule.minCount == 1 ? " entry" : " entries") + " that read, found " +
             std::to_string(out.size()));
    return out;
}

}  // namespace sb
