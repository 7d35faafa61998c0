// The animator trigger names a screen fires to start its show and hide (the states of the UI
// toolkit's default screen controller are reached by these triggers).
#pragma once
#include <string_view>

namespace sb {

struct AnimationKeys {
    struct Screen {
        static constexpr std::string_view Show = "Show";
        static constexpr std::string_view Hide = "Hide";
    };
};

}  // namespace sb
