// The track description parser: what a valid description turns into, and the clear refusal of
// everything it cannot render faithfully.
#include <gtest/gtest.h>

#include <string>

#include "compose/synth/ComposeError.h"
#include "compose/synth/InstrumentCatalog.h"
#include "compose/synth/PatternText.h"
#include "compose/synth/TrackParser.h"

namespace sb::compose {
namespace {

// A valid description; each bad case replaces one piece of it.
std::string Description(
    const std::string& bpm = "120",
    const std::string& instruments =
        R"({"kick": {}, "bass": {"wave": "square", "cutoff": 800}, "keys": {"type": "lead"}})",
    const std::string& patterns =
        R"({"kick": {"a": "x...x...x...x..."}, "bass": {"a": "A1 - . C2 . . E2 . . . . . . . . ."}, "keys": {"a": "A4+C5"}})",
    const std::string& sections =
        R"([{"name": "verse", "bars": 4, "play": {"kick": "a", "bass": ["a", "a"], "keys": "a"}}])",
    const std::string& extra = "") {
    // The pieces are pasted in as raw JSON, which is why bpm is a string: a case can pass a quoted
    // word where a number belongs. extra lands after the sections array, so it has to begin with
    // its own comma. The first "Sample" in the text is the name, not the title, and "4/4" occurs
    // once; two cases below replace these by position.
    return R"({"name": "Sample", "title": "Sample Song", "style": "test", "bpm": )" + bpm +
           R"(, "timeSignature": "4/4", "instruments": )" + instruments + R"(, "patterns": )" + patterns +
           R"(, "sections": )" + sections + extra + "}";
}

// Returns the refusal's message, or an empty string if the text was accepted. An empty string
// fails both checks of the loop that uses it, so a bad description that slips through is reported
// as a failure.
std::string ErrorOf(const std::string& text) {
    try {
        ParseTrackDescription(text, "sample.json");
    } catch (const ComposeError& e) {
        return e.what();
    }
    return "";
}

TEST(TrackParser, ReadsAValidDescription) {
    const TrackDescription track = ParseTrackDescription(Description(), "sample.json");
    EXPECT_EQ(track.name, "Sample");
    EXPECT_DOUBLE_EQ(track.bpm, 120.0);
    EXPECT_EQ(track.TotalBars(), 4);
    // Four beats to a bar: 4 bars * 4 = 16.
    EXPECT_EQ(track.TotalBeats(), 16);
    ASSERT_EQ(track.instruments.size(), 3u);
    // Description order is kept; "type" picks the kind, else the name does.
    EXPECT_EQ(track.instruments[0].name, "kick");
    // Sorted by name the order would be bass, keys, kick, so these index checks also catch a
    // parser that walks the instruments through a sorted map.
    EXPECT_EQ(track.instruments[2].name, "keys");
    EXPECT_EQ(track.instruments[2].kind, InstrumentKind::Lead);
    // Settings start from the kind's defaults; given ones replace them.
    EXPECT_EQ(track.instruments[1].settings.wave, Wave::Square);
    EXPECT_FLOAT_EQ(track.instruments[1].settings.cutoff, 800.0f);
    // The description gives no sub, so the expected value is taken from the defaults themselves;
    // tuning the default later does not break this test.
    EXPECT_FLOAT_EQ(track.instruments[1].settings.sub, DefaultSettings(InstrumentKind::Bass).sub);
    // The bass text has 16 cells, so one cell is one step. Only A1, C2 and E2 start an event: the
    // hold lengthens the note before it, and the rests leave gaps.
    const Pattern& bass = track.patterns.at("bass").at("a");
    ASSERT_EQ(bass.events.size(), 3u);
    EXPECT_EQ(bass.events[0].lengthSteps, 2);  // "A1 -" holds for two steps
    // Steps count from 0: A1, the hold and a rest fill steps 0 to 2, so C2 starts at 3.
    EXPECT_EQ(bass.events[1].step, 3);
    // Notes joined by a plus sign form one event with several pitches, here A4 = 69 and C5 = 72.
    EXPECT_EQ(track.patterns.at("keys").at("a").events[0].notes, (std::vector<int>{69, 72}));
    // The section names the same pattern twice, and both entries must be kept: a list is a
    // sequence to play, not a set.
    EXPECT_EQ(track.sections[0].play.at("bass").size(), 2u);
}

TEST(TrackParser, RefusesBadDescriptionsWithClearErrors) {
    // Valid pieces shared by the cases, so that the piece a case replaces is what gets refused.
    const std::string instruments = R"({"kick": {}, "bass": {}, "keys": {"type": "lead"}})";
    const std::string patterns =
        R"({"kick": {"a": "x...x...x...x..."}, "bass": {"a": "A1"}, "keys": {"a": "A4"}})";
    // Several cases replace the instruments or patterns and keep these sections, which then play a
    // kick pattern that no longer exists. The cowbell and "bad note" cases are examples. They pass
    // only if the instrument or pattern error is the one reported, so checking sections first
    // would break them.
    const std::string sections = R"([{"name": "verse", "bars": 4, "play": {"kick": "a"}}])";
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Some numbers behind the cases: in the bad step character case, y has index 8, but the
    // message counts from 1 and says step 9. For the track scroll limit, 40 bars * 4 beats * 60 /
    // 90 BPM is about 106.7 s, over the 100 s allowed. The time signature case finds its offset in
    // a default description; that works because the text before "4/4" is the same in both.
    const Case cases[] = {
        {"BPM 0", Description("0"), "bpm: must be between 20 and 300, got 0"},
        {"negative BPM", Description("-120"), "bpm: must be between 20 and 300"},
        {"BPM as text", Description("\"fast\""), "bpm: expected a number"},
        {"unknown instrument kind", Description("120", R"({"cowbell": {}})", "{}", sections),
         "unknown instrument 'cowbell' (known: kick, snare, hat, clap, bass, lead, pad)"},
        {"unknown type", Description("120", R"({"kick": {}, "fx": {"type": "theremin"}})", "{}", sections),
         "unknown instrument 'theremin'"},
        {"pattern for an unlisted instrument",
         Description("120", instruments, R"({"snare": {"a": "x..............."}})", sections),
         "patterns.snare: unknown instrument 'snare'"},
        {"section plays an unlisted instrument",
         Description("120", instruments, patterns, R"([{"name": "v", "bars": 1, "play": {"hat": "a"}}])"),
         "unknown instrument 'hat'"},
        {"section plays a missing pattern",
         Description("120", instruments, patterns, R"([{"name": "v", "bars": 1, "play": {"kick": "b"}}])"),
         "unknown pattern 'b' for instrument 'kick'"},
        {"step string too short",
         Description("120", instruments, R"({"kick": {"a": "x...x...x...x.."}})", sections),
         "bad step string \"x...x...x...x..\": 15 steps, a bar has 16"},
        {"step string too long",
         Description("120", instruments, R"({"kick": {"a": "x...x...x...x...x"}})", sections),
         "17 steps, a bar has 16"},
        {"bad step character",
         Description("120", instruments, R"({"kick": {"a": "x...x...y...x..."}})", sections),
         "'y' at step 9 (use x, X, o or .)"},
        {"bad note", Description("120", instruments, R"({"bass": {"a": "H2"}})", sections),
         "'H2' is not a note"},
        {"hold with nothing to hold", Description("120", instruments, R"({"bass": {"a": "- A1"}})", sections),
         "'-' holds no note"},
        {"cells that do not divide the bar",
         Description("120", instruments, R"({"bass": {"a": "A1 . ."}})", sections),
         "3 cells, a bar takes 1, 2, 4, 8 or 16"},
        {"unknown setting",
         Description("120", R"({"bass": {"cutof": 300}})", "{}", R"([{"name": "v", "bars": 1, "play": {}}])"),
         "unknown setting 'cutof'"},
        {"setting that does not apply",
         Description("120", R"({"kick": {"cutoff": 300}})", "{}",
                     R"([{"name": "v", "bars": 1, "play": {}}])"),
         "'cutoff' does not apply to a kick"},
        {"setting out of range",
         Description("120", R"({"bass": {"volume": 7}})", "{}", R"([{"name": "v", "bars": 1, "play": {}}])"),
         "'volume' must be between 0 and 2, got 7"},
        {"fractional voice count",
         Description("120", R"({"pad": {"voices": 2.5}})", "{}", R"([{"name": "v", "bars": 1, "play": {}}])"),
         "'voices' must be a whole number"},
        {"unknown wave",
         Description("120", R"({"bass": {"wave": "wobble"}})", "{}",
                     R"([{"name": "v", "bars": 1, "play": {}}])"),
         "unknown wave \"wobble\""},
        {"time signature",
         Description("120", instruments, patterns, sections, R"(, "tail": 1)")
             .replace(Description().find("4/4"), 3, "3/4"),
         "only 4/4 is supported"},
        {"no sections", Description("120", instruments, patterns, "[]"),
         "sections: expected a non-empty array"},
        {"zero bars", Description("120", instruments, patterns, R"([{"name": "v", "bars": 0, "play": {}}])"),
         "bars: must be between 1 and 256"},
        {"too long for the track scroll",
         Description("90", instruments, patterns, R"([{"name": "v", "bars": 40, "play": {}}])"),
         "the game's track scroll stops after 100 s"},
        {"unknown top-level field", Description("120", instruments, patterns, sections, R"(, "swing": 0.2)"),
         "unknown field 'swing'"},
        {"not JSON", "{\"name\": ", "not valid JSON"},
        {"name that is a path", Description().replace(Description().find("Sample"), 6, "../evil"),
         "name: a track name is 1 to 64 letters"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.text);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got \"" << error << "\"";
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test.
        EXPECT_EQ(error.rfind("sample.json: ", 0), 0u) << c.what << ": the message names the file";
    }
}

TEST(PatternText, DrumStepsGiveHitsAndVelocities) {
    // Spaces and the vertical bar only group the text. The sixteen step characters make one bar,
    // with eight on each side of the bar sign.
    const auto events = ParseDrumSteps("X..o x... | ..x. ....", "p");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].step, 0);
    EXPECT_GT(events[0].velocity, events[2].velocity);  // X accents over x
    EXPECT_LT(events[1].velocity, events[2].velocity);  // o is a ghost
    EXPECT_EQ(events[1].step, 3);
    EXPECT_EQ(events[2].step, 4);
    // The last x is the third character after the bar sign: 8 + 2 = 10.
    EXPECT_EQ(events[3].step, 10);
}

// The number of cells sets the length of each: 16 steps divided by the cell count. Each case lists
// the expected start and length of its events in the same order.
TEST(PatternText, NoteCellsSplitTheBarEvenly) {
    struct Case {
        const char* text;
        std::vector<int> steps, lengths;
    };
    // One cell lasts the whole 16 steps. With four cells each lasts 4, so C3 in the third starts
    // at 8, and its hold makes it 8 long. With sixteen cells, A2 and three holds last 4 steps,
    // while E2 and G2 last 1 each because rests follow. The exclamation mark after E2 changes
    // neither its start nor its length.
    const Case cases[] = {
        {"A3+C4+E4", {0}, {16}},
        {"A2 . C3 -", {0, 8}, {4, 8}},
        {"A2 - - - . . E2! . | G2 . . . . . . .", {0, 6, 8}, {4, 1, 1}},
    };
    for (const Case& c : cases) {
        const auto events = ParseNoteCells(c.text, "p");
        // Must stop the test on a mismatch, since the loop below indexes the expected lists by
        // event and would run past their end.
        ASSERT_EQ(events.size(), c.steps.size()) << c.text;
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].step, c.steps[i]) << c.text;
            EXPECT_EQ(events[i].lengthSteps, c.lengths[i]) << c.text;
        }
    }
}

}  // namespace
}  // namespace sb::compose
