// Shared pieces of the tween tests: a component holding values to tween, and a world with the tween
// engine installed.
#pragma once
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/TweenEngine.h"

namespace sb::tweentest {

struct Box : Component {
    float value = 0;
    int sets = 0;  // setter calls
};

// Float tween of box.value (linear unless the test sets another ease).
inline Tween& ValueTo(TweenEngine& engine, Box& box, float end, float duration) {
    Box* b = &box;
    return engine
        .To(
            box, [b] { return b->value; },
            [b](float v) {
                b->value = v;
                ++b->sets;
            },
            end, duration)
        .SetEase(Ease::Linear);
}

class TweenTest : public ::testing::Test {
protected:
    World world;
    TweenEngine& engine = TweenEngine::Install(world);
    Box& box = world.CreateObject("box").Add<Box>();
};

}  // namespace sb::tweentest
