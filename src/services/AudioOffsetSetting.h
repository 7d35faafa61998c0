// The player's output offset: how much later than the sound device can tell the sound reaches the
// player, in whole milliseconds, kept in the preferences as "AUDIO_OFFSET_MS" (0 by default) and
// applied to the run's clock. The calibration writes it; a run may override it from the command line.
#pragma once
#include <optional>
#include <string_view>

namespace sb {

class PreferencesStore;
class World;

class AudioOffsetSetting {
public:
    static constexpr std::string_view kKey = "AUDIO_OFFSET_MS";

    // The stored offset. A hand-edited value outside the clock's range or not an integer reads as 0,
    // with one log line.
    static int Read(const PreferencesStore& store);
    // Stores `milliseconds` clamped to the range (without saving) and applies it to the world's clock.
    static int Store(World& world, int milliseconds);
    // At start: `override` when given, else the stored offset, applied to the world's run clock.
    // Returns what was applied.
    static int Apply(World& world, std::optional<int> override);
};

}  // namespace sb
