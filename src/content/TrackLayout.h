// Whether a track's design can be played as the game moves through it. The track scrolls at
// BPM / 60 * SpeedScale units per second for at most 100 s, the ball starts on the first platform at
// z 0, jumps last exactly the time between two platforms' z, a slide is rolled to its end and a moved
// platform ridden to its barrier before the next jump, and the finish stands 4 units past the last
// tail. This checks a design against those rules and against what the steering can reach
// (SteeringReach), for the asset validator and for the track generator's own output.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "content/SteeringReach.h"
#include "gameplay/LevelDataset.h"

namespace sb {

struct LayoutProblem {
    std::string field;  // "PlatformSettings[3].X"
    std::string what;
};

class TrackLayout {
public:
    static constexpr double kScrollSeconds = 100.0;  // one scroll sequence moves for at most this long
    static constexpr float kFinishGap = 4.0f;        // the finish stands this far past the last tail
    static constexpr float kMinJump = 0.1f;          // a shorter jump is treated as 4 units by the ball
    static constexpr float kRideEndsEarly = 0.5f;    // a ride ends this far before its barrier

    // Scroll speed of the track in units per second.
    static double Speed(const LevelDataset& track);
    // z of the finish platform.
    static double FinishZ(const LevelDataset& track);
    // Lowest and highest sideways position a platform takes: its X, or the range of its sway curve
    // (the curve's value replaces X once the platform is shown).
    static std::pair<float, float> SideRange(const PlatformSetting& platform);

    // Every rule the design breaks. `musicSeconds`, when known, is the length of the track's music:
    // platforms reached after it ends are reported.
    static std::vector<LayoutProblem> Check(const LevelDataset& track, const SteeringReach& reach,
                                            std::optional<double> musicSeconds = std::nullopt);
};

}  // namespace sb
