// What a scoring event was: a collected score ball, a landing off the platform's centre, or a landing
// near it. Stored as a 32-bit integer.
#pragma once
#include <cstdint>

namespace sb {

enum class ScoreType : int32_t {
    Simple = 0,   // a collected score ball
    Great = 1,    // a landing off the platform's centre
    Perfect = 2,  // a landing near the centre
};

}  // namespace sb
