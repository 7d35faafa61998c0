/*
 * Turns the bar-based song structure into absolute 16th steps. Both functions walk the sections in
 * order and advance a running step by bars times kStepsPerBar, so the events of Arrange fall
 * inside the sections PlaceSections reports. That step arithmetic must stay the same in both.
 */
#include "compose/synth/Arrangement.h"

namespace sb::compose {

std::vector<ScheduledEvent> Arrange(const TrackDescription& track, const std::string& instrument) {
    std::vector<ScheduledEvent> events;
    const auto patterns = track.patterns.find(instrument);
    int64_t barStart = 0;
    for (const Section& section : track.sections) {
        const auto plays = section.play.find(instrument);
        if (plays != section.play.end() && patterns != track.patterns.end()) {
            const std::vector<std::string>& cycle = plays->second;
            for (int bar = 0; bar < section.bars; ++bar) {
                // The pattern names repeat over the section: a cycle of A, B over five bars gives
                // A B A B A. It restarts with each section and must not be empty, because its size
                // is the divisor.
                const auto pattern = patterns->second.find(cycle[static_cast<size_t>(bar) % cycle.size()]);
                if (pattern == patterns->second.end()) continue;  // the parser refuses this
                const int64_t base = barStart + static_cast<int64_t>(bar) * kStepsPerBar;
                for (const PatternEvent& e : pattern->second.events)
                    events.push_back({base + e.step, e.lengthSteps, e.velocity, e.notes});
            }
        }
        // Advances even when the instrument rests, so its later events keep their place in the
        // song.
        barStart += static_cast<int64_t>(section.bars) * kStepsPerBar;
    }
    return events;
}

std::vector<PlacedSection> PlaceSections(const TrackDescription& track) {
    std::vector<PlacedSection> placed;
    int64_t step = 0;
    for (const Section& section : track.sections) {
        PlacedSection p{section.name, step, section.bars, {}};
        for (const Instrument& i : track.instruments)
            if (section.play.count(i.name)) p.instruments.push_back(i.name);
        placed.push_back(std::move(p));
        step += static_cast<int64_t>(section.bars) * kStepsPerBar;
    }
    return placed;
}

}  // namespace sb::compose
