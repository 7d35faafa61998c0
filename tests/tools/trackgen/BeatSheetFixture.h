// Beat grids for generator tests, in the composer's file layout: a calm intro and break (a pad over
// a kick on every other beat) around sections with drums on three beats of four (kick, snare, kick,
// rest).
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "trackgen/gen/BeatSheet.h"

namespace sb::trackgen::testing {

struct FixtureSection {
    const char* name;
    int beats;
    bool drums;
};

inline nlohmann::json BeatSheetJson(double bpm, const std::vector<FixtureSection>& sections) {
    nlohmann::json secs = nlohmann::json::array(), accents = nlohmann::json::array();
    nlohmann::json kicks = nlohmann::json::array(), snares = nlohmann::json::array();
    int start = 0;
    for (const FixtureSection& s : sections) {
        secs.push_back({{"name", s.name},
                        {"startBeat", start},
                        {"beats", s.beats},
                        {"instruments", s.drums ? nlohmann::json{"kick", "snare", "bass"}
                                                : nlohmann::json{"pulse", "pad"}}});
        for (int b = start; b < start + s.beats; ++b) {
            if (s.drums ? b % 4 == 3 : b % 2 == 1) continue;  // the drums rest on every fourth beat
            accents.push_back(b);
            (s.drums && b % 4 == 1 ? snares : kicks).push_back(b * 4);
        }
        start += s.beats;
    }
    return {{"name", "Fixture"},
            {"title", "Fixture Song"},
            {"style", "test"},
            {"audio", "Fixture.ogg"},
            {"bpm", bpm},
            {"offset", 0.0},
            {"beatsPerBar", 4},
            {"stepsPerBeat", 4},
            {"beats", start},
            {"sampleRate", 44100},
            {"duration", start * 60.0 / bpm + 2.0},
            {"accents", accents},
            {"kickSteps", kicks},
            {"snareSteps", snares},
            {"sections", secs}};
}

inline const std::vector<FixtureSection>& StandardSections() {
    static const std::vector<FixtureSection> sections = {
        {"intro", 16, false}, {"verse", 48, true}, {"break", 16, false}, {"finale", 48, true}};
    return sections;
}

inline BeatSheet Sheet(double bpm, const std::vector<FixtureSection>& sections = StandardSections()) {
    auto r =
        BeatSheet::FromJson(BeatSheetJson(bpm, sections), AssetSource{"Music/Fixture.beats.json", "Fixture"});
    return r.Value();
}

}  // namespace sb::trackgen::testing
