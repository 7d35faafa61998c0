#include "content/SteeringReach.h"

#include <algorithm>
#include <cmath>

namespace sb {

int SteeringReach::Frames(float seconds) const {
    if (!(seconds > 0.0f)) return 0;
    // A hair of slack so a time of exactly n frames counts as n despite float rounding.
    return static_cast<int>(std::floor(static_cast<double>(seconds) * frameRate + 1e-4));
}

float SteeringReach::MaxTravel(float fromX, float towardX, float seconds) const {
    if (towardX == fromX) return 0.0f;
    const float edge = towardX > fromX ? maxX : minX;
    const float distance = std::max(0.0f, std::abs(edge - fromX));
    const double k = std::clamp(static_cast<double>(lerpRate) / frameRate, 0.0, 1.0);
    const double covered = 1.0 - std::pow(1.0 - k, Frames(seconds));
    return static_cast<float>(distance * covered);
}

float SteeringReach::Shortfall(float fromX, float targetX, float seconds, float window) const {
    const float need = std::abs(targetX - fromX) - window;
    if (need <= 0.0f) return need;
    return need - MaxTravel(fromX, targetX, seconds);
}

}  // namespace sb
