/*
 * Builds the beats file text from the same arrangement the events come from, so no audio is
 * analysed. Drum hits are gathered into two step sets, the accented beats are derived from these,
 * and the sections are added from PlaceSections. The text is put together by hand around JSON
 * values, which fixes the order of the fields and the line breaks.
 */
#include "compose/synth/BeatsFile.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "compose/synth/Arrangement.h"

namespace sb::compose {

std::string BeatsJson(const TrackDescription& track, const std::string& audioFile, int64_t frames,
                      int sampleRate) {
    using Json = nlohmann::ordered_json;
    // Sets keep the steps in rising order and merge hits that several instruments place on the
    // same step.
    std::set<int64_t> kickSteps, snareSteps;
    for (const Instrument& i : track.instruments) {
        std::set<int64_t>* target = nullptr;
        if (i.kind == InstrumentKind::Kick) target = &kickSteps;
        // Snare and clap share one set. Any other kind leaves the target null and is skipped, so
        // it appears only in the section lists.
        if (i.kind == InstrumentKind::Snare || i.kind == InstrumentKind::Clap) target = &snareSteps;
        if (!target) continue;
        for (const ScheduledEvent& e : Arrange(track, i.name))
            if (e.velocity >= kAccentVelocity) target->insert(e.step);
    }
    std::set<int64_t> accents;
    // Only hits exactly on a beat become accents, as beat numbers: with four steps to the beat,
    // step 8 gives beat 2 and step 6 is dropped. A kick and a snare on one beat count once.
    for (const auto* steps : {&kickSteps, &snareSteps})
        for (int64_t s : *steps)
            if (s % kStepsPerBeat == 0) accents.insert(s / kStepsPerBeat);

    Json sections = Json::array();
    for (const PlacedSection& p : PlaceSections(track)) {
        sections.push_back({{"name", p.name},
                            {"startBeat", p.firstStep / kStepsPerBeat},
                            {"beats", p.bars * kBeatsPerBar},
                            {"instruments", p.instruments}});
    }
    // Written below in whole milliseconds: 1000000 frames at 44100 Hz are 22.67573... s and become
    // 22.676. The frames field holds the exact length.
    const double duration = static_cast<double>(frames) / sampleRate;
    // One field per line, arrays on one line: small diffs when a track changes.
    const std::pair<const char*, Json> fields[] = {
        {"name", track.name},
        {"title", track.title},
        {"style", track.style},
        {"audio", audioFile},
        {"bpm", track.bpm},
        {"offset", 0.0},
        {"beatsPerBar", kBeatsPerBar},
        {"stepsPerBeat", kStepsPerBeat},
        {"beats", track.TotalBeats()},
        {"sampleRate", sampleRate},
        {"frames", frames},
        {"duration", std::round(duration * 1000.0) / 1000.0},
        {"accents", Json(std::vector<int64_t>(accents.begin(), accents.end()))},
        {"kickSteps", Json(std::vector<int64_t>(kickSteps.begin(), kickSteps.end()))},
        {"snareSteps", Json(std::vector<int64_t>(snareSteps.begin(), snareSteps.end()))},
    };
    std::string out = "{\n";
    // Each field may end in a comma because the sections array always follows. Inside that array
    // the last entry must go without one.
    for (const auto& [key, value] : fields)
        out += "  \"" + std::string(key) + "\": " + value.dump() + ",\n";
    out += "  \"sections\": [\n";
    for (size_t i = 0; i < sections.size(); ++i)
        out += "    " + sections[i].dump() + (i + 1 < sections.size() ? ",\n" : "\n");
    out += "  ]\n}\n";
    return out;
}

}  // namespace sb::compose
