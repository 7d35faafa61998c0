/*
 * Loads the beat description of a piece of music and answers questions about it for track
 * generation. Beats and drum hits share one grid, where step = beat * stepsPerBeat, and the hits
 * are kept in ordered sets so that the queries can search by position. FromJson checks that the
 * sections cover the beats from 0 to the end without gaps, and the section queries build on that.
 */
#include "trackgen/gen/BeatSheet.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/assets/JsonReader.h"

namespace sb::trackgen {

// A beat outside every section, such as one past the end, gets the last section. There must be at
// least one section, which FromJson ensures.
const SongSection& BeatSheet::SectionOf(int beat) const {
    for (const SongSection& s : sections)
        if (s.Contains(beat)) return s;
    return sections.back();
}

// Calm means no snare; kicks don't count. The lookup finds the first snare at or after the
// section's start and tests whether it lies beyond the end. With 4 steps per beat, a section of 4
// beats from beat 8 covers steps 32 to 47, so a snare on 48 belongs to the next one.
bool BeatSheet::IsCalm(const SongSection& section) const {
    const auto first = snareSteps.lower_bound(section.startBeat * stepsPerBeat);
    return first == snareSteps.end() || *first >= (section.startBeat + section.beats) * stepsPerBeat;
}

// Only hits exactly on the beat count: with 4 steps per beat, beat 3 is step 12, and a hit on step
// 13 is not seen.
bool BeatSheet::HitOnBeat(int beat) const {
    const int step = beat * stepsPerBeat;
    return kickSteps.contains(step) || snareSteps.contains(step);
}

double BeatSheet::DistanceToHit(double seconds) const {
    const double stepSeconds = 60.0 / bpm / stepsPerBeat;
    // Step 0 lies at `offset` seconds. At 120 bpm with 4 steps per beat a step lasts 0.125 s.
    const double at = (seconds - offset) / stepSeconds;  // in steps
    double best = std::numeric_limits<double>::infinity();
    for (const std::set<int>* steps : {&kickSteps, &snareSteps}) {
        // Searching from the whole step below can land on a hit just before `at`, so the one after
        // it must be tried as well: at 5.7 with hits on 5 and 6, the search finds 5 but 6 is
        // nearer. The hit before covers the opposite case: at 5.2 with hits on 4 and 9, it finds 9
        // but 4 is nearer. With no hits at all the result stays infinite.
        auto next = steps->lower_bound(static_cast<int>(std::floor(at)));
        if (next != steps->end()) best = std::min(best, std::abs(*next - at) * stepSeconds);
        if (next != steps->begin()) best = std::min(best, std::abs(*std::prev(next) - at) * stepSeconds);
        if (next != steps->end() && std::next(next) != steps->end())
            best = std::min(best, std::abs(*std::next(next) - at) * stepSeconds);
    }
    return best;
}

LoadResult<BeatSheet> BeatSheet::FromJson(const nlohmann::json& json, const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    BeatSheet b;
    // Written by the composer, which may add fields; only the ones read here are required.
    if (!root.Check(json.is_object(), "expected an object")) return reader.Error();
    b.name = root["name"].String();
    b.title = root["title"].String();
    b.audio = root["audio"].String();
    b.bpm = root["bpm"].Float({.min = 20.0f, .max = 400.0f});
    b.offset = root["offset"].FloatOr(0.0f, {.min = 0.0f, .max = 10.0f});
    b.stepsPerBeat = root["stepsPerBeat"].IntOr(4, {.min = 1, .max = 64});
    b.beats = root["beats"].Int({.min = 1, .max = 100000});
    b.duration = root["duration"].Float({.min = 0.0f, .minExclusive = true});
    auto ints = [](JsonNode n) { return n.Int({.min = 0}); };
    for (int a : root["accents"].Array(ints))
        b.accents.insert(a);
    // Without drum lists the sets stay empty; every section then counts as calm and no beat has a
    // hit.
    for (int s : root["kickSteps"].Array(ints, {.optional = true}))
        b.kickSteps.insert(s);
    for (int s : root["snareSteps"].Array(ints, {.optional = true}))
        b.snareSteps.insert(s);
    JsonNode sections = root["sections"];
    b.sections = sections.Array(
        [](JsonNode n) {
            SongSection s;
            if (!n.Check(n.Raw()->is_object(), "expected an object")) return s;
            s.name = n["name"].String();
            s.startBeat = n["startBeat"].Int({.min = 0});
            s.beats = n["beats"].Int({.min = 1});
            s.instruments = n["instruments"].Array([](JsonNode i) { return i.String(); });
            return s;
        },
        {.minCount = 1});
    // Sections follow each other without gaps, so every beat has one.
    int next = 0;
    // `next` is the beat where the coming section must start. Sections of 16 and 8 beats must
    // start at 0 and 16 and leave `next` at 24, which `beats` must then equal. The loop ends at
    // the first failure, since later sections would be measured against a wrong start.
    for (size_t i = 0; i < b.sections.size() && !reader.Failed(); ++i) {
        sections.At(i)["startBeat"].Check(
            b.sections[i].startBeat == next,
            "expected " + std::to_string(next) + " (sections follow each other)");
        next = b.sections[i].startBeat + b.sections[i].beats;
    }
    if (!reader.Failed())
        root["beats"].Check(next == b.beats, "expected the sections' total of " + std::to_string(next));
    if (reader.Failed()) return reader.Error();
    return b;
}

}  // namespace sb::trackgen
