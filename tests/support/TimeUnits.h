// Units the timing tests state their tolerances in.
#pragma once

namespace sb {

inline constexpr double kMs = 0.001;  // one millisecond, in seconds

}  // namespace sb
