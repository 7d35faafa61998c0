// The JSON reading helper: every kind of bad value yields one error naming the file, the field path
// and the expectation; good values read through; only the first error is kept.
#include <gtest/gtest.h>

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

// The values leave a gap between 1 and 5 that the bad cases rely on. The number 2 lies inside the
// span but names no enumerator, so it must be refused, while 5 must read as Blue.
enum class Colour : int32_t { Red = 0, Green = 1, Blue = 5 };
// This table gives the enum reader both the accepted names and the wording of its error. The
// expected text "Red (0), Green (1), Blue (5)" follows it entry by entry, so a change here also
// changes the enum_unknown_name case.
constexpr EnumName<Colour> kColours[] = {
    {Colour::Red, "Red"}, {Colour::Green, "Green"}, {Colour::Blue, "Blue"}};

// Holds one field for each kind of value the reader handles. The member defaults differ from what
// the valid document yields, so a read that silently does nothing shows up. For example, optional
// starts at 0 while its fallback is 7.
struct Probe {
    int32_t count = 0;
    float speed = 0;
    bool on = false;
    std::string title;
    Colour colour = Colour::Red;
    Vector2 offset;
    Vector3 spot;
    AssetRef ref;
    AssetRef maybe;
    int32_t optional = 0;
    std::vector<AssetRef> slots;
    std::vector<int32_t> numbers;
};

// Reads every field in turn without checking between them. The accessors return plain values and
// report trouble to the shared reader, so the result is decided once at the end. The order of the
// reads settles which error counts as the first.
LoadResult<Probe> ReadProbe(const nlohmann::json& j) {
    JsonReader reader("probe.json");
    JsonNode root = reader.Root(j);
    Probe p;
    // The list names every permitted key, including the ones that may be absent. A key outside it,
    // such as "colur", becomes an error, so a new field has to be added both here and below. When
    // the root is not an object, the field reads are skipped.
    if (root.ExpectObject({"count", "speed", "on", "title", "colour", "offset", "spot", "ref", "maybe",
                           "optional", "slots", "numbers"})) {
        p.count = root["count"].Int({.min = 0, .max = 10});
        // minExclusive makes the lower bound strict, so 0 itself is refused and the message says
        // "greater than 0" instead of "at least 0".
        p.speed = root["speed"].Float({.min = 0, .minExclusive = true});
        p.on = root["on"].Bool();
        p.title = root["title"].String();
        p.colour = root["colour"].Enum<Colour>(kColours);
        p.offset = root["offset"].Vec2();
        p.spot = root["spot"].Vec3();
        p.ref = root["ref"].Ref();
        // Unlike Ref on the line above, this accepts null and gives an empty reference.
        p.maybe = root["maybe"].RefOrNone();
        // The fallback covers absence and nothing else. A value that is present is still checked,
        // so 2147483648 is an error here and does not turn into 7.
        p.optional = root["optional"].IntOr(7);
        // With nullEntries a null keeps its slot as an empty reference, so later entries keep
        // their index: "y" stays at position 2.
        p.slots = root["slots"].Array([](JsonNode n) { return n.Ref(); }, {.nullEntries = true});
        p.numbers = root["numbers"].Array([](JsonNode n) { return n.Int(); }, {.minCount = 2});
    }
    if (reader.Failed()) return reader.Error();
    return p;
}

// The baseline that the other tests copy and then break in one place, so an error can be put down
// to that change. It has to stay valid, and "optional" has to stay absent for the fallback check
// to mean anything.
nlohmann::json ValidProbe() {
    return nlohmann::json::parse(R"({"count": 3, "speed": 1.5, "on": true, "title": "t", "colour": "Blue",
        "offset": [1, 2], "spot": [1, 2, 3], "ref": "A/b.json", "maybe": null,
        "slots": ["x", null, "y"], "numbers": [1, 2]})");
}

TEST(JsonReader, ValidRecordReadsEveryKind) {
    auto r = ReadProbe(ValidProbe());
    // The assertion ends the test here on failure, before the record is reached through r->.
    ASSERT_TRUE(r.Ok()) << r.Error().Message();
    EXPECT_EQ(r->count, 3);
    EXPECT_EQ(r->colour, Colour::Blue);
    EXPECT_EQ(r->spot, (Vector3{1, 2, 3}));
    EXPECT_TRUE(r->maybe.Empty());
    EXPECT_EQ(r->optional, 7);  // missing optional keeps its fallback
    ASSERT_EQ(r->slots.size(), 3u);
    EXPECT_TRUE(r->slots[1].Empty());  // null entry allowed here
    EXPECT_EQ(r->slots[2].Path(), "y");
}

TEST(JsonReader, EnumReadsByNameOrNumber) {
    auto j = ValidProbe();
    j["colour"] = 5;
    auto r = ReadProbe(j);
    ASSERT_TRUE(r.Ok()) << r.Error().Message();
    EXPECT_EQ(r->colour, Colour::Blue);
}

TEST(JsonReader, IntegralFloatIsAnInteger) {
    auto j = ValidProbe();
    // This stores a floating-point JSON number. It is accepted because it has no fractional part,
    // while 2.5 in the bad cases below is refused.
    j["count"] = 4.0;
    auto r = ReadProbe(j);
    ASSERT_TRUE(r.Ok()) << r.Error().Message();
    EXPECT_EQ(r->count, 4);
}

// One change to the valid probe and the error it must cause. The name becomes part of the test's
// name, so it must be unique and made of letters, digits and underscores.
struct BadCase {
    const char* name;
    const char* key;    // field replaced (or removed when value is nullptr)
    const char* value;  // JSON text of the replacement
    const char* field;  // expected field path of the error
    const char* what;   // expected text in the error
};

class JsonReaderBadInput : public testing::TestWithParam<BadCase> {};

// Applies one case to a fresh valid probe, then checks the error's parts separately and also the
// way they are joined into the message.
TEST_P(JsonReaderBadInput, NamesFileFieldAndExpectation) {
    const BadCase& c = GetParam();
    auto j = ValidProbe();
    // A nullptr value removes the field, while the text "null" stores a JSON null, and the two
    // lead to different errors. Assigning through the key also adds it when absent, which is how
    // the "optional" and "colur" cases get their field.
    if (c.value)
        j[c.key] = nlohmann::json::parse(c.value);
    else
        j.erase(c.key);
    auto r = ReadProbe(j);
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Error().file, "probe.json");
    EXPECT_EQ(r.Error().field, c.field);
    EXPECT_NE(r.Error().what.find(c.what), std::string::npos) << r.Error().Message();
    // rfind with position 0 can match only at the start, so this demands that the message begins
    // with file, field path and colon. For a bad count the prefix is "probe.json: count: ".
    EXPECT_EQ(r.Error().Message().rfind(std::string("probe.json: ") + c.field + ": ", 0), 0u)
        << r.Error().Message();
}

// Values are JSON text, so a JSON string needs its own quotes inside the raw literal. The numeric
// cases sit just past a limit: 2147483648 is one above the largest 32-bit integer, and 1e300 fits
// a double but not a float.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderBadInput,
    testing::Values(
        BadCase{"missing", "count", nullptr, "count", "missing, expected an integer from 0 to 10"},
        BadCase{"int_as_string", "count", R"("3")", "count",
                "expected an integer from 0 to 10, found a string"},
        BadCase{"int_fraction", "count", "2.5", "count", "found 2.5"},
        BadCase{"int_above_range", "count", "11", "count", "found 11"},
        BadCase{"int_negative", "count", "-1", "count", "found -1"},
        BadCase{"int_beyond_64_bits", "count", "18446744073709551615", "count",
                "expected an integer from 0 to 10"},
        BadCase{"optional_int_out_of_32_bits", "optional", "2147483648", "optional",
                "expected a 32-bit integer, found 2147483648"},
        BadCase{"float_zero_not_above", "speed", "0", "speed", "expected a number greater than 0, found 0"},
        BadCase{"float_overflows", "speed", "1e300", "speed", "found 1e+300"},
        BadCase{"bool_as_number", "on", "1", "on", "expected true or false, found a number"},
        BadCase{"string_as_null", "title", "null", "title", "expected a string, found null"},
        BadCase{"enum_unknown_name", "colour", R"("Purple")", "colour",
                "expected one of Red (0), Green (1), Blue (5), found \"Purple\""},
        BadCase{"enum_unknown_value", "colour", "2", "colour", "found 2"},
        BadCase{"enum_wrong_type", "colour", "[]", "colour", "found an array"},
        BadCase{"vec2_short", "offset", "[1]", "offset",
                "expected an array of 2 numbers [x, y], found 1 entry"},
        BadCase{"vec3_entry_not_number", "spot", R"([1, "a", 3])", "spot[1]",
                "expected a finite number, found a string"},
        BadCase{"ref_absolute", "ref", R"("/etc/passwd")", "ref", "absolute path"},
        BadCase{"ref_escapes", "ref", R"("Tracks/../../secret")", "ref", "found '..'"},
        BadCase{"ref_backslash", "ref", R"("Tracks\\a.json")", "ref", "expected '/' between folders"},
        BadCase{"ref_empty", "ref", R"("")", "ref", "expected a non-empty relative path"},
        BadCase{"ref_null_required", "ref", "null", "ref", "found null"},
        BadCase{"array_not_array", "slots", "{}", "slots", "expected an array, found an object"},
        BadCase{"array_entry_bad", "slots", R"(["a", 3])", "slots[1]", "found a number"},
        BadCase{"array_too_short", "numbers", "[1]", "numbers", "expected at least 2 entries, found 1"},
        BadCase{"array_missing", "numbers", nullptr, "numbers", "missing, expected an array"},
        BadCase{"unknown_field", "colur", R"("Red")", "colur", "unknown field"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Ranges of every sign, including all-negative ones, against values from every corner of JSON's numbers.
TEST(JsonReader, IntegersHonourEveryRange) {
    // The read member is what Int must return, and that is 0 when the value is refused. The
    // failure flag on the reader tells such a 0 apart from a real one.
    struct Case {
        const char* value;
        IntRange range;
        bool ok;
        int32_t read;
    };
    // The all-negative range catches wrong conversions. 18446744073709551615 reinterpreted as a
    // signed 64-bit number is -1, which would slip into -10..-1 if the range were checked after
    // the cast. An empty range means the full 32-bit span. The smallest integer is written as
    // -2147483647 - 1 because 2147483648 does not fit an int before the minus is applied.
    const Case cases[] = {
        {"4000000000", {-10, -1}, false, 0},
        {"18446744073709551615", {-10, -1}, false, 0},
        {"0", {-10, -1}, false, 0},
        {"-1", {-10, -1}, true, -1},
        {"-10", {-10, -1}, true, -10},
        {"-11", {-10, -1}, false, 0},
        {"-5.0", {-10, -1}, true, -5},
        {"4000000000", {-10, 10}, false, 0},
        {"2147483647", {}, true, 2147483647},
        {"2147483648", {}, false, 0},
        {"-2147483648", {}, true, -2147483647 - 1},
        {"7", {7, 7}, true, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " in " + std::to_string(c.range.min) + ".." +
                     std::to_string(c.range.max));
        JsonReader reader("n.json");
        // The node below takes this value's address, so it needs a name and must outlive the read.
        const nlohmann::json value = nlohmann::json::parse(c.value);
        const int32_t read = JsonNode(reader, &value, "b").Int(c.range);
        EXPECT_EQ(!reader.Failed(), c.ok) << reader.Error().Message();
        EXPECT_EQ(read, c.read);
    }
}

TEST(JsonReader, RootMustBeAnObject) {
    auto r = ReadProbe(nlohmann::json::array());
    ASSERT_FALSE(r.Ok());
    // An error at the root has no field path, so the message goes straight from the file name to
    // the expectation.
    EXPECT_EQ(r.Error().Message(), "probe.json: expected an object, found an array");
}

// Two fields are broken, and "count" wins because ReadProbe reads it before "title". A later error
// must not overwrite the one already kept.
TEST(JsonReader, KeepsOnlyTheFirstError) {
    auto j = ValidProbe();
    j["count"] = "x";
    j["title"] = 5;
    auto r = ReadProbe(j);
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Error().field, "count");
}

// A list of independent entries: a bad entry is left out (or its place kept empty) with one error line,
// its neighbours read, and the whole read fails only when too few entries are left.
TEST(JsonReader, EntriesLeaveOutOnlyTheBadEntry) {
    struct Case {
        const char* name;
        const char* list;
        size_t minCount;
        DroppedEntry dropped;
        std::vector<int32_t> read;  // what is kept (0 stands in for a kept place)
        bool failed;
        const char* line;  // the one error line, or "" when no entry is dropped
    };
    // The last two cases fail at different points. With [1, null] the bad entry is dropped and
    // logged, and the single survivor misses the minimum of 2. With [1] the list is too short from
    // the start, so nothing is returned and no entry is logged.
    const Case cases[] = {
        {"all good", "[1, 2, 3]", 0, DroppedEntry::Remove, {1, 2, 3}, false, ""},
        {"one bad",
         R"([1, "two", 3])",
         0,
         DroppedEntry::Remove,
         {1, 3},
         false,
         "probe.json: list[1]: expected an integer of at least 0, found a string; entry left out"},
        {"kept place",
         "[1, -2, 3]",
         0,
         DroppedEntry::KeepPlace,
         {1, 0, 3},
         false,
         "probe.json: list[1]: expected an integer of at least 0, found -2; entry left out"},
        {"too few left",
         "[1, null]",
         2,
         DroppedEntry::Remove,
         {1},
         true,
         "probe.json: list[1]: expected an integer of at least 0, found null; entry left out"},
        {"too few at all", "[1]", 2, DroppedEntry::Remove, {}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonReader reader("probe.json");
        nlohmann::json j = {{"list", nlohmann::json::parse(c.list)}};
        // The capture has to exist before the read, since the dropped entry is reported while
        // Entries runs.
        LogCapture log;
        auto read = reader.Root(j)["list"].Entries([](JsonNode n) { return n.Int({.min = 0}); },
                                                   {.minCount = c.minCount}, c.dropped);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(reader.Failed(), c.failed);
        // Tests the first character, so an empty expected line selects the branch where nothing
        // may have been logged or dropped.
        if (*c.line) {
            ASSERT_EQ(log.Count(LogLevel::Error), 1u);
            EXPECT_EQ(log.Lines().front().text, c.line);
            ASSERT_EQ(reader.Dropped().size(), 1u);
            EXPECT_EQ(reader.Dropped().front().field, "list[1]");
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
            EXPECT_TRUE(reader.Dropped().empty());
        }
    }
}

TEST(ParseJson, SyntaxErrorsArePositionedAndQuietModeHidesText) {
    // The stray x after the value breaks the syntax. The ordinary mode reports the position, while
    // the quiet mode below, chosen by the third argument, must fail on the same text without
    // repeating any of its content.
    auto loud = ParseJson(R"({"key": "secret-value" x})", "a.json");
    ASSERT_FALSE(loud.Ok());
    EXPECT_EQ(loud.Error().file, "a.json");
    EXPECT_NE(loud.Error().what.find("not valid JSON"), std::string::npos);
    EXPECT_NE(loud.Error().what.find("line 1"), std::string::npos) << loud.Error().what;

    auto quiet = ParseJson(R"({"key": "secret-value" x})", "keys", true);
    ASSERT_FALSE(quiet.Ok());
    EXPECT_EQ(quiet.Error().what.find("secret"), std::string::npos) << quiet.Error().what;
    EXPECT_FALSE(ParseJson("", "empty.json").Ok());
}

// A document far deeper or larger than any asset stops the parser with a clear error, before it is built.
TEST(ParseJson, DocumentsBeyondTheBoundsOfAnAssetAreRefused) {
    // The enclosing object is a level of its own, so depth brackets give depth + 1 levels. With
    // the limit of 32, nested(31) is the deepest document allowed and nested(32) is one too deep.
    auto nested = [](size_t depth) {
        return R"({"PlatformSettings": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    // The object and the array count as values next to the zeros, so count zeros make count + 2
    // values. That is why the largest accepted document uses the limit minus 2. The loop starts at
    // 1 because the first zero is already in the text.
    auto values = [](size_t count) {
        std::string text = R"({"PlatformSettings": [0)";
        for (size_t i = 1; i < count; ++i)
            text += ",0";
        return text + "]}";
    };
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // nullptr: parses
    };
    // Sizes come from the constants, but the messages spell out 32 and 262144, so changing a limit
    // means changing these texts too.
    const Case cases[] = {
        {"as deep as allowed", nested(kMaxJsonDepth - 1), nullptr},
        {"one level deeper", nested(kMaxJsonDepth), "nested deeper than 32 levels"},
        {"a million levels", nested(1000000), "nested deeper than 32 levels"},
        {"as many values as allowed", values(kMaxJsonValues - 2), nullptr},
        {"one value more", values(kMaxJsonValues - 1), "more than 262144 values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ParseJson(c.text, "Tracks/Hostile.json");
        if (!c.error) {
            EXPECT_TRUE(r.Ok()) << r.Error().Message();
            continue;
        }
        ASSERT_FALSE(r.Ok());
        EXPECT_EQ(r.Error().file, "Tracks/Hostile.json");
        EXPECT_NE(r.Error().what.find(c.error), std::string::npos) << r.Error().what;
    }
}

TEST(JsonWriter, FloatsAreWrittenShortestAndReadBackExactly) {
    // Covers a fraction with no exact binary form, a repeating one, a small negative, 2 to the
    // power 24 and the largest finite float.
    for (float v : {0.1f, 1.0f / 3.0f, -2.5e-7f, 16777216.0f, 3.4028235e38f}) {
        nlohmann::json j = FloatToJson(v);
        EXPECT_EQ(static_cast<float>(nlohmann::json::parse(j.dump()).get<double>()), v) << j.dump();
    }
    // Widening 0.1f to double and printing that would give 0.10000000149011612. The writer has to
    // find the short decimal that still reads back as the same float.
    EXPECT_EQ(FloatToJson(0.1f).dump(), "0.1");
}

// Only the last dot of the last component starts an extension, so "b.c.ogg" loses just ".ogg" and
// the dot in the folder "Module.Ui" is ignored. A leading dot belongs to the name, which keeps
// ".hidden" whole.
TEST(AssetRef, NameIsTheLastComponentWithoutExtension) {
    EXPECT_EQ(AssetRef("Skins/Red.json").Name(), "Red");
    EXPECT_EQ(AssetRef("Module.Ui/ViewsStorage").Name(), "ViewsStorage");
    EXPECT_EQ(AssetRef("Plain").Name(), "Plain");
    EXPECT_EQ(AssetRef(".hidden").Name(), ".hidden");
    EXPECT_EQ(AssetRef("A/b.c.ogg").Name(), "b.c");
}

TEST(AssetRef, PathProblems) {
    struct Case {
        const char* path;
        bool ok;
    };
    // Problem returns an empty text for a usable path. Whole components are judged: "..a" is an
    // ordinary name, while "." and ".." are refused, as are the empty components in "a//b" and
    // "a/".
    for (auto c : {Case{"a/b.json", true}, Case{"a.b/c", true}, Case{"..a/b", true}, Case{"", false},
                   Case{"/abs", false}, Case{"a//b", false}, Case{"a/", false}, Case{"./a", false},
                   Case{"a/..", false}, Case{"C:/x", false}, Case{"a\\b", false}, Case{"a\nb", false}}) {
        EXPECT_EQ(AssetRef::Problem(c.path).empty(), c.ok) << '"' << c.path << '"';
    }
}

}  // namespace
}  // namespace sb
