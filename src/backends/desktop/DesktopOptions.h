// What the desktop backend is asked for on the command line: window size and mode, the audio buffer,
// and an optional screenshot to save (then exit) after some seconds of play. Without a size the window
// opens at the size remembered in `windowSizeFile`, else at the largest 9:16 size the display holds.
#pragma once
#include <string>

namespace sb {

struct DesktopOptions {
    int windowWidth = 0;  // window points; 0 x 0: remembered or fitted to the display
    int windowHeight = 0;
    std::string windowSizeFile;  // where the size the player left the window at is kept; empty: nowhere
    bool fullscreen = false;
    bool hiddenWindow = false;  // tests and benchmarks that only read pixels back
    int audioBufferFrames = 512;
    std::string audioDriver;     // empty: SDL's choice ("dummy" in tests)
    std::string screenshotPath;  // empty: no screenshot
    double screenshotAfterSeconds = 1.0;
    std::string screenshotFolder = ".";  // where F12 pictures go
    std::string title = "Skybeat";
};

}  // namespace sb
