// The headless backend: no window and no device. Runs the world's frame loop on a virtual clock at a
// fixed step (60 frames per second by default) as fast as the CPU allows, for tests, the autoplay bot,
// benchmarks and CI.
#pragma once
#include <cstdint>
#include <functional>

namespace sb {

class World;
class VirtualClock;

struct HeadlessOptions {
    int64_t maxFrames = -1;  // -1: until the world asks to quit
    double frameSeconds = 1.0 / 60.0;
    // Called before every frame (scripted input, the autoplay bot).
    std::function<void(World&)> beforeFrame;
    // Called after every frame; returning false stops the loop.
    std::function<bool(World&)> afterFrame;
};

class HeadlessLoop {
public:
    // The world must have been made with a VirtualClock (which the loop advances).
    HeadlessLoop(World& world, VirtualClock& clock) : world_(world), clock_(clock) {}
    // Runs frames; returns how many ran.
    int64_t Run(const HeadlessOptions& options);

private:
    World& world_;
    VirtualClock& clock_;
};

}  // namespace sb
