/*
 * Turns JSON text into a document under fixed bounds, then reads typed values out of it, recording
 * problems rather than throwing them. ParseJson builds the document, Root wraps it in a node, and
 * operator[] and At step down from there, extending the field path as they go. Nodes hold plain
 * pointers to the reader and into the document, so both must outlive them. A typed read checks
 * presence, then kind, then range or shape; when a check fails it reports to the shared reader and
 * returns a neutral value.
 */
#include "platform/assets/JsonReader.h"

#include <charconv>
#include <cmath>

#include "platform/core/Log.h"

namespace sb {
namespace {

// The root's path is empty, so a top-level field gets no leading dot: "" and "Z" give "Z", while
// "A[3]" and "Z" give "A[3].Z".
std::string Join(const std::string& parent, std::string_view name) {
    if (parent.empty()) return std::string(name);
    std::string p = parent;
    p += '.';
    p += name;
    return p;
}

// Without a precision, to_chars writes the shortest text that reads back as the same double. That
// is at most 24 characters, so the buffer cannot run out and the error code needs no test.
std::string NumberText(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// An infinite bound stands for no limit and is left out of the text. With neither bound set it
// still says "finite", because Float refuses infinities whatever the range.
std::string FloatExpectation(const FloatRange& r) {
    bool hasMin = std::isfinite(r.min), hasMax = std::isfinite(r.max);
    if (hasMin && hasMax) return "a number from " + NumberText(r.min) + " to " + NumberText(r.max);
    if (hasMin)
        return (r.minExclusive ? "a number greater than " : "a number of at least ") + NumberText(r.min);
    if (hasMax) return "a number of at most " + NumberText(r.max);
    return "a finite number";
}

// The int32_t limits stand for "no bound" here, so the range {0, INT32_MAX} reads "an integer of
// at least 0".
std::string IntExpectation(const IntRange& r) {
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (r.min == lo && r.max == hi) return "a 32-bit integer";
    if (r.max == hi) return "an integer of at least " + std::to_string(r.min);
    if (r.min == lo) return "an integer of at most " + std::to_string(r.max);
    return "an integer from " + std::to_string(r.min) + " to " + std::to_string(r.max);
}

// Thrown by the parser's callback when a document goes beyond the bounds of an asset.
struct JsonLimit {
    // Shown after "refused: " in the AssetError. The struct does not derive from std::exception,
    // so it needs its own handler in ParseJson.
    std::string why;
};

}  // namespace

// Keeps only the document's address: a temporary passed here would leave the node dangling.
JsonNode JsonReader::Root(const nlohmann::json& document) {
    return JsonNode(*this, &document, "");
}

void JsonReader::Fail(std::string field, std::string what) {
    if (failed_) return;
    failed_ = true;
    error_ = AssetError{file_, std::move(field), std::move(what)};
}

// Leaves failed_ untouched, so the read goes on. The suffix goes on a copy for the log; dropped_
// keeps the plain error.
void JsonReader::Drop(AssetError error) {
    AssetError shown = error;
    shown.what += "; entry left out";
    Log::Error(shown.Message());
    dropped_.push_back(std::move(error));
}

// A missing optional array returns false with no error, and the caller then yields an empty list.
// A JSON null is not missing: it fails the array test even when the rule is optional.
bool JsonNode::ExpectArray(ArrayRule rule) const {
    if (!Exists()) {
        if (!rule.optional) Fail("missing, expected an array");
        return false;
    }
    if (!value_->is_array()) {
        FailType("an array");
        return false;
    }
    if (value_->size() < rule.minCount) {
        Fail("expected at least " + std::to_string(rule.minCount) +
             (rule.minCount == 1 ? " entry" : " entries") + ", found " + std::to_string(value_->size()));
        return false;
    }
    return true;
}

std::string JsonNode::KindName() const {
    if (!value_) return "nothing";
    switch (value_->type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

void JsonNode::FailType(std::string_view expected) const {
    Fail("expected " + std::string(expected) + ", found " + KindName());
}

bool JsonNode::ExpectPresent(std::string_view expected) const {
    if (value_) return true;
    Fail("missing, expected " + std::string(expected));
    return false;
}

bool JsonNode::Check(bool condition, std::string_view what) const {
    if (!condition) Fail(std::string(what));
    return condition;
}

// Stops at the first unknown field and reports it under that field's own path, not this node's.
bool JsonNode::ExpectObject(std::initializer_list<std::string_view> knownFields) const {
    if (!ExpectPresent("an object")) return false;
    if (!value_->is_object()) {
        FailType("an object");
        return false;
    }
    for (const auto& [key, _] : value_->items()) {
        bool known = false;
        for (auto k : knownFields)
            known = known || key == k;
        if (!known) {
            std::string shown = key.size() > 40 ? key.substr(0, 40) + "..." : key;
            reader_->Fail(Join(path_, shown), "unknown field");
            return false;
        }
    }
    return true;
}

// An absent child still carries its path, so a later required read can name the missing field, and
// lookups can be chained through absent nodes. The lookup uses find because nlohmann's const
// operator[] requires the key to exist.
JsonNode JsonNode::operator[](std::string_view name) const {
    const nlohmann::json* child = nullptr;
    if (value_ && value_->is_object()) {
        auto it = value_->find(name);
        if (it != value_->end()) child = &*it;
    }
    return JsonNode(*reader_, child, Join(path_, name));
}

std::string JsonNode::String() const {
    if (!ExpectPresent("a string")) return {};
    if (!value_->is_string()) {
        FailType("a string");
        return {};
    }
    return value_->get<std::string>();
}

// Expectation texts are built only when a value fails: reading a valid file builds no message.
int32_t JsonNode::Int(IntRange range) const {
    if (!value_ || !value_->is_number()) {
        // ExpectPresent reports a missing value and returns false, so FailType runs only for a
        // value of the wrong kind.
        if (ExpectPresent(IntExpectation(range))) FailType(IntExpectation(range));
        return 0;
    }
    // Integers beyond 64 bits arrive as floats; 3.0 is accepted as 3, 2.5 is not an integer.
    bool inRange = false;
    int64_t v = 0;
    // Must come before the is_number_integer test, which is also true for unsigned values. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the default range.
    if (value_->is_number_unsigned()) {
        uint64_t u = value_->get<uint64_t>();
        // The sign test guards the cast: a maximum of -1 would become the largest uint64_t and let
        // every value through.
        inRange = range.max >= 0 && u <= static_cast<uint64_t>(range.max);
        v = inRange ? static_cast<int64_t>(u) : 0;
        inRange = inRange && v >= range.min;
    } else if (value_->is_number_integer()) {
        v = value_->get<int64_t>();
        inRange = v >= range.min && v <= range.max;
    } else {
        double d = value_->get<double>();
        inRange = std::isfinite(d) && d == std::floor(d) && d >= range.min && d <= range.max;
        // Converted only once in range, since casting a double that does not fit int64_t is
        // undefined.
        v = inRange ? static_cast<int64_t>(d) : 0;
    }
    if (!inRange) {
        Fail("expected " + IntExpectation(range) + ", found " + value_->dump());
        return 0;
    }
    return static_cast<int32_t>(v);
}

float JsonNode::Float(FloatRange range) const {
    if (!value_ || !value_->is_number()) {
        if (ExpectPresent(FloatExpectation(range))) FailType(FloatExpectation(range));
        return 0;
    }
    double d = value_->get<double>();
    float f = static_cast<float>(d);
    // Bounds are compared after rounding to float, so a file's 0.1 meets a minimum of 0.1f; as a
    // double it is slightly smaller and would fail. The negated comparisons make NaN count as
    // below.
    bool below = range.minExclusive ? !(f > range.min) : !(f >= range.min);
    // Both forms are tested because 1e39 is finite as a double but too large for a float.
    if (!std::isfinite(d) || !std::isfinite(f) || below || f > range.max) {
        Fail("expected " + FloatExpectation(range) + ", found " + NumberText(d));
        return 0;
    }
    return f;
}

// Only true and false are accepted; the numbers 0 and 1 are type errors.
bool JsonNode::Bool() const {
    if (!ExpectPresent("true or false")) return false;
    if (!value_->is_boolean()) {
        FailType("true or false");
        return false;
    }
    return value_->get<bool>();
}

JsonNode JsonNode::At(size_t index) const {
    const nlohmann::json* child =
        value_ && value_->is_array() && index < value_->size() ? &(*value_)[index] : nullptr;
    return JsonNode(*reader_, child, path_ + "[" + std::to_string(index) + "]");
}

// Checks only the array and its exact length. The entries are checked by Float through At, so a
// bad one is reported at its own index, such as "Pos[1]".
bool JsonNode::ExpectNumbers(size_t count, std::string_view expected) const {
    if (!ExpectPresent(expected)) return false;
    if (!value_->is_array()) {
        FailType(expected);
        return false;
    }
    if (value_->size() != count) {
        Fail("expected " + std::string(expected) + ", found " + std::to_string(value_->size()) +
             (value_->size() == 1 ? " entry" : " entries"));
        return false;
    }
    return true;
}

Vector2 JsonNode::Vec2() const {
    if (!ExpectNumbers(2, "an array of 2 numbers [x, y]")) return {};
    return {At(0).Float(), At(1).Float()};
}

Vector3 JsonNode::Vec3() const {
    if (!ExpectNumbers(3, "an array of 3 numbers [x, y, z]")) return {};
    return {At(0).Float(), At(1).Float(), At(2).Float()};
}

AssetRef JsonNode::Ref() const {
    constexpr std::string_view expected = "a path relative to the assets folder";
    if (!ExpectPresent(expected)) return {};
    if (!value_->is_string()) {
        FailType(expected);
        return {};
    }
    const auto& path = value_->get_ref<const std::string&>();
    // An empty text means the path is acceptable; otherwise the text itself becomes the error
    // message.
    std::string problem = AssetRef::Problem(path);
    if (!problem.empty()) {
        Fail(problem);
        return {};
    }
    return AssetRef(path);
}

// Null means "none" here, whereas the Or reads below treat it as a present value of the wrong
// kind.
AssetRef JsonNode::RefOrNone() const {
    if (!value_ || value_->is_null()) return {};
    return Ref();
}

std::string JsonNode::StringOr(std::string fallback) const {
    return value_ ? String() : std::move(fallback);
}
// The fallback serves only a missing field and is not checked against the range. A malformed value
// records an error and gives 0, not the fallback.
int32_t JsonNode::IntOr(int32_t fallback, IntRange range) const {
    return value_ ? Int(range) : fallback;
}
float JsonNode::FloatOr(float fallback, FloatRange range) const {
    return value_ ? Float(range) : fallback;
}
bool JsonNode::BoolOr(bool fallback) const {
    return value_ ? Bool() : fallback;
}
Vector2 JsonNode::Vec2Or(Vector2 fallback) const {
    return value_ ? Vec2() : fallback;
}

LoadResult<nlohmann::json> ParseJson(std::string_view text, const std::string& file, bool quiet) {
    // Counted while parsing, so a hostile file stops before the document it describes is built.
    size_t values = 0;
    const nlohmann::json::parser_callback_t bound = [&values](int depth, nlohmann::json::parse_event_t event,
                                                              nlohmann::json&) {
        using Event = nlohmann::json::parse_event_t;
        // Keys and closing events are not values, so {"a":1,"b":2} counts as three: the object and
        // its two numbers.
        if (event == Event::key || event == Event::object_end || event == Event::array_end) return true;
        // The outermost value has depth 0, so depths 0 to 31 pass, which makes 32 levels. It
        // throws because returning false would only discard the value and let parsing go on.
        if (depth >= kMaxJsonDepth)
            throw JsonLimit{"values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
        if (++values > kMaxJsonValues)
            throw JsonLimit{"more than " + std::to_string(kMaxJsonValues) + " values"};
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), bound);
    } catch (const JsonLimit& limit) {
        return AssetError{file, "", "refused: " + limit.why};
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann's message can quote the text last read, so the quiet form uses the byte
        // position alone.
        if (quiet) return AssetError{file, "", "not valid JSON (near byte " + std::to_string(e.byte) + ")"};
        // Drop nlohmann's "[json.exception.parse_error.101] " tag; keep the position and reason.
        std::string what = e.what();
        size_t tag = what.find("] ");
        if (tag != std::string::npos) what = what.substr(tag + 2);
        return AssetError{file, "", "not valid JSON: " + what};
    } catch (const std::exception& e) {
        // Reached by errors that are not syntax errors, such as 1e400, which nlohmann reports as
        // out of range.
        return AssetError{file, "", std::string("not valid JSON: ") + e.what()};
    }
}

}  // namespace sb
