/*
 * Builds a TrackDescription from JSON, checking each value as it is read and throwing at the first
 * problem. ParseTrackDescription reads the root fields, then runs ReadInstruments, ReadPatterns
 * and ReadSections in that order, because patterns are looked up against the instruments already
 * stored, and sections against both. The length limit is tested last, once the total number of
 * bars is known. The readers share one Reader for type checks and error messages, and pass down a
 * dotted path that tells the user which field is wrong.
 */
#include "compose/synth/TrackParser.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "compose/synth/ComposeError.h"
#include "compose/synth/InstrumentCatalog.h"
#include "compose/synth/PatternText.h"

namespace sb::compose {
namespace {

using Json = nlohmann::ordered_json;

// Wraps the source label and the checks that the read functions share. Each check either returns a
// usable value or throws through Fail, so callers go on without testing results.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    // An empty where leaves out the path part, for errors about the whole document or messages
    // that bring their own location.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw ComposeError(source_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    // The returned reference points into the parsed document, so it is valid only while that
    // document lives and is unchanged.
    const Json& Field(const Json& object, const std::string& key, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end()) Fail(where, "missing field '" + key + "'");
        return *it;
    }
    std::string String(const Json& value, const std::string& where) const {
        if (!value.is_string()) Fail(where, "expected a string, got " + value.dump());
        return value.get<std::string>();
    }
    double Number(const Json& value, const std::string& where) const {
        if (!value.is_number()) Fail(where, "expected a number, got " + value.dump());
        return value.get<double>();
    }
    // Both ends of the range are allowed. The finite test is needed because a NaN would pass both
    // comparisons.
    double NumberIn(const Json& value, const std::string& where, double min, double max) const {
        const double v = Number(value, where);
        if (!std::isfinite(v) || v < min || v > max) {
            std::ostringstream msg;
            msg << "must be between " << min << " and " << max << ", got " << value.dump();
            Fail(where, msg.str());
        }
        return v;
    }
    // Hands back the same value it was given, so the check can be wrapped around a Field call in
    // one expression.
    const Json& Object(const Json& value, const std::string& where) const {
        if (!value.is_object()) Fail(where, "expected an object");
        return value;
    }
    void OnlyKeys(const Json& object, const std::string& where,
                  std::initializer_list<std::string_view> keys) const {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (std::string_view k : keys)
                known = known || k == it.key();
            if (!known) {
                std::string list;
                for (std::string_view k : keys)
                    list += (list.empty() ? "" : ", ") + std::string(k);
                Fail(where, "unknown field '" + it.key() + "' (expected: " + list + ")");
            }
        }
    }

private:
    std::string source_;
};

// Extends a dotted path, such as "instruments" and "lead" to "instruments.lead"; an empty first
// part adds no leading dot.
std::string Join(const std::string& a, const std::string& b) {
    return a.empty() ? b : a + "." + b;
}

void ReadInstruments(const Reader& r, const Json& root, TrackDescription& track) {
    const Json& list = r.Object(r.Field(root, "instruments", ""), "instruments");
    if (list.empty()) r.Fail("instruments", "a track needs at least one instrument");
    // ordered_json iterates in the order of the text, which keeps track.instruments in description
    // order.
    for (auto it = list.begin(); it != list.end(); ++it) {
        const std::string where = Join("instruments", it.key());
        if (!IsSafeName(it.key())) r.Fail(where, "instrument names are letters, digits, '_' or '-'");
        const Json& body = r.Object(it.value(), where);
        Instrument instrument;
        instrument.name = it.key();
        // An instrument whose name is itself a known kind can leave out 'type'. Any other name
        // needs it, for instance when two instruments of one kind have to be told apart.
        const std::string type =
            body.contains("type") ? r.String(body["type"], Join(where, "type")) : it.key();
        const auto kind = ParseInstrumentKind(type);
        if (!kind) r.Fail(where, "unknown instrument '" + type + "' (known: " + KnownInstrumentKinds() + ")");
        instrument.kind = *kind;
        // The kind's defaults go in first, so the loop below overrides just the settings that the
        // description gives.
        instrument.settings = DefaultSettings(*kind);
        for (auto s = body.begin(); s != body.end(); ++s) {
            const std::string settingWhere = Join(where, s.key());
            if (s.key() == "type") continue;
            // This is the one setting given as text, so it has to be handled before the number
            // check that the remaining keys go through.
            if (s.key() == "wave") {
                if (IsDrum(*kind)) r.Fail(settingWhere, "'wave' does not apply to a " + type);
                const auto wave = ParseWave(r.String(s.value(), settingWhere));
                if (!wave)
                    r.Fail(settingWhere, "unknown wave " + s.value().dump() +
                                             " (known: sine, triangle, saw, square, pulse, noise)");
                instrument.settings.wave = *wave;
                continue;
            }
            if (!s.value().is_number()) r.Fail(settingWhere, "expected a number, got " + s.value().dump());
            // The result is an error message, and an empty one means that the setting was
            // accepted.
            const std::string error =
                ApplyNumberSetting(*kind, s.key(), s.value().get<double>(), instrument.settings);
            if (!error.empty()) r.Fail(where, error);
        }
        track.instruments.push_back(std::move(instrument));
    }
}

// Needs track.instruments to be filled already, because the instrument's kind decides which of the
// two text notations a pattern is read in. The instrument pointer stays valid since nothing is
// added to that vector here.
void ReadPatterns(const Reader& r, const Json& root, TrackDescription& track) {
    const Json& all = r.Object(r.Field(root, "patterns", ""), "patterns");
    for (auto it = all.begin(); it != all.end(); ++it) {
        const std::string where = Join("patterns", it.key());
        const Instrument* instrument = track.FindInstrument(it.key());
        if (!instrument)
            r.Fail(where, "unknown instrument '" + it.key() + "' (not listed under instruments)");
        const Json& named = r.Object(it.value(), where);
        auto& target = track.patterns[it.key()];
        for (auto p = named.begin(); p != named.end(); ++p) {
            const std::string patternWhere = Join(where, p.key());
            const std::string text = r.String(p.value(), patternWhere);
            Pattern pattern;
            pattern.name = p.key();
            try {
                pattern.events = IsDrum(instrument->kind) ? ParseDrumSteps(text, patternWhere)
                                                          : ParseNoteCells(text, patternWhere);
            } catch (const ComposeError& e) {
                // Caught and thrown again to put the source label in front. The text parsers were
                // given patternWhere themselves, so the path is left empty here rather than passed
                // a second time.
                r.Fail("", e.what());
            }
            target.emplace(p.key(), std::move(pattern));
        }
    }
}

// Needs both instruments and patterns in place, since it resolves names against them. What it
// stores is still names, not pointers.
void ReadSections(const Reader& r, const Json& root, TrackDescription& track) {
    const Json& list = r.Field(root, "sections", "");
    if (!list.is_array() || list.empty()) r.Fail("sections", "expected a non-empty array of sections");
    int totalBars = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "sections[" + std::to_string(i) + "]";
        const Json& body = r.Object(list[i], where);
        r.OnlyKeys(body, where, {"name", "bars", "play"});
        Section section;
        section.name = r.String(r.Field(body, "name", where), Join(where, "name"));
        // Read as a double so that a fraction is reported instead of cut off: 8.0 is accepted and
        // 2.5 is refused. The range check also makes sure that the later cast fits an int.
        const double bars = r.NumberIn(r.Field(body, "bars", where), Join(where, "bars"), 1, 256);
        if (bars != std::floor(bars)) r.Fail(Join(where, "bars"), "must be a whole number");
        section.bars = static_cast<int>(bars);
        const Json& play = r.Object(r.Field(body, "play", where), Join(where, "play"));
        for (auto p = play.begin(); p != play.end(); ++p) {
            const std::string playWhere = Join(Join(where, "play"), p.key());
            if (!track.FindInstrument(p.key()))
                r.Fail(playWhere, "unknown instrument '" + p.key() + "' (not listed under instruments)");
            std::vector<std::string> names;
            // A lone string is shorthand for a list of one, so "a" and ["a"] give the same result.
            if (p.value().is_string()) {
                names.push_back(p.value().get<std::string>());
            } else if (p.value().is_array() && !p.value().empty()) {
                for (const Json& n : p.value())
                    names.push_back(r.String(n, playWhere));
            } else {
                r.Fail(playWhere, "expected a pattern name or a non-empty array of pattern names");
            }
            // Pattern names belong to one instrument, so a name defined for another instrument
            // does not count. An instrument without an entry under 'patterns' is not found at all,
            // which is tested before its map is used.
            const auto known = track.patterns.find(p.key());
            for (const std::string& n : names) {
                if (known == track.patterns.end() || !known->second.count(n))
                    r.Fail(playWhere, "unknown pattern '" + n + "' for instrument '" + p.key() + "'");
            }
            section.play.emplace(p.key(), std::move(names));
        }
        totalBars += section.bars;
        // Testing after each section makes the error name the section that crosses the limit. It
        // also keeps the sum small, as each step adds at most 256 to a total that already passed.
        if (totalBars > kMaxBars)
            r.Fail(where, "the sections add up to more than " + std::to_string(kMaxBars) + " bars");
        track.sections.push_back(std::move(section));
    }
}

}  // namespace

// Accepts ASCII letters and digits by explicit ranges, so the result does not depend on the
// locale. Dots, slashes and spaces are refused, which matters because a track's name becomes a
// file stem. The sound effect parser applies the same rule, so a change here affects both formats.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

TrackDescription ParseTrackDescription(std::string_view jsonText, const std::string& source) {
    Reader r(source);
    Json root;
    try {
        root = Json::parse(jsonText);
    } catch (const Json::parse_error& e) {
        // Fail does not return, so the code below runs only with a parsed root.
        r.Fail("", std::string("not valid JSON: ") + e.what());
    }
    r.Object(root, "");
    r.OnlyKeys(root, "",
               {"name", "title", "style", "bpm", "timeSignature", "tail", "master", "instruments", "patterns",
                "sections"});
    TrackDescription track;
    track.name = r.String(r.Field(root, "name", ""), "name");
    if (!IsSafeName(track.name)) r.Fail("name", "a track name is 1 to 64 letters, digits, '_' or '-'");
    track.title = r.String(r.Field(root, "title", ""), "title");
    if (track.title.empty()) r.Fail("title", "must not be empty");
    track.style = r.String(r.Field(root, "style", ""), "style");
    track.bpm = r.NumberIn(r.Field(root, "bpm", ""), "bpm", kMinBpm, kMaxBpm);
    // The field is optional and changes nothing when present: the step grid is fixed at 16 steps
    // per bar, so any other signature is refused.
    if (root.contains("timeSignature") && r.String(root["timeSignature"], "timeSignature") != "4/4")
        r.Fail("timeSignature", "only 4/4 is supported, got " + root["timeSignature"].dump());
    if (root.contains("tail")) track.tail = r.NumberIn(root["tail"], "tail", 0, 10);
    // Each of the two values may be left out on its own and then keeps the default from
    // TrackDescription.
    if (root.contains("master")) {
        const Json& master = r.Object(root["master"], "master");
        r.OnlyKeys(master, "master", {"reverbSize", "reverbDamp"});
        if (master.contains("reverbSize"))
            track.reverbSize =
                static_cast<float>(r.NumberIn(master["reverbSize"], "master.reverbSize", 0, 1));
        if (master.contains("reverbDamp"))
            track.reverbDamp =
                static_cast<float>(r.NumberIn(master["reverbDamp"], "master.reverbDamp", 0, 1));
    }
    ReadInstruments(r, root, track);
    ReadPatterns(r, root, track);
    ReadSections(r, root, track);

    // A 16th step lasts 60 / bpm / 4 = 15 / bpm seconds. At 120 bpm that is 0.125 s, so 32 bars
    // are 512 steps or 64 s, and a tail of 2 s makes 66 s.
    const double seconds = track.TotalSteps() * 15.0 / track.bpm + track.tail;
    if (seconds > kMaxTrackSeconds) {
        std::ostringstream msg;
        msg << "the track lasts " << seconds
            << " s with its tail; the game's track scroll stops after 100 s of "
            << "movement, so keep it at most " << kMaxTrackSeconds << " s";
        r.Fail("sections", msg.str());
    }
    return track;
}

// The path serves as the source label too, so errors found while parsing start with the file they
// came from.
TrackDescription LoadTrackDescription(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ComposeError(file.string() + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseTrackDescription(text.str(), file.string());
}

}  // namespace sb::compose
