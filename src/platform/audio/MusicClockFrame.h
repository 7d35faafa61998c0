// What the run read from its clock (MusicClock) in one frame: all a replay needs to give that frame the
// same time again, whatever device plays it back.
#pragma once

namespace sb {

struct MusicClockFrame {
    float runSeconds = 0;         // the run's time for the frame, as the frame's update set it
    float musicSeconds = 0;       // where the run stood on its music
    bool threadedDevice = false;  // the device had its own thread: a run started in the frame stands
    bool operator==(const MusicClockFrame&) const = default;
};

}  // namespace sb
