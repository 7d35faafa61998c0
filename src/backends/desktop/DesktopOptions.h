// What the desktop backend is asked for on the command line: window size and mode, the audio buffer,
// and an optional screenshot to save (then exit) after some seconds of play.
#pragma once
#include <string>

namespace sb {

struct DesktopOptions {
    int windowWidth = 720;  // window points; portrait by default
    int windowHeight = 1280;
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
