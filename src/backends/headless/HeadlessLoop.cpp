/*
 * Steps the world on a virtual clock until the frame limit, a quit request or a false from
 * afterFrame, whose frame still counts in the result.
 */
#include "backends/headless/HeadlessLoop.h"

#include "platform/core/World.h"

namespace sb {

int64_t HeadlessLoop::Run(const HeadlessOptions& options) {
    int64_t frames = 0;
    while ((options.maxFrames < 0 || frames < options.maxFrames) && !world_.QuitRequested()) {
        if (options.beforeFrame) options.beforeFrame(world_);
        clock_.Advance(options.frameSeconds);
        world_.Step();
        ++frames;
        if (options.afterFrame && !options.afterFrame(world_)) break;
    }
    return frames;
}

}  // namespace sb
