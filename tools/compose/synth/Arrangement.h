// Lays a track's sections out on its 16th-step grid: for one instrument, every hit or note of the
// whole song with its absolute step, in time order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "compose/synth/TrackDescription.h"

namespace sb::compose {

struct ScheduledEvent {
    int64_t step = 0;  // absolute 16th step from the start of the track
    int lengthSteps = 1;
    float velocity = 1.0f;
    std::vector<int> notes;  // empty for drums
};

std::vector<ScheduledEvent> Arrange(const TrackDescription& track, const std::string& instrument);

// The sections with their first step, for the beats file.
struct PlacedSection {
    std::string name;
    int64_t firstStep = 0;
    int bars = 0;
    std::vector<std::string> instruments;  // those that play in it, in description order
};
std::vector<PlacedSection> PlaceSections(const TrackDescription& track);

}  // namespace sb::compose
