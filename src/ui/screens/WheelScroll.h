// Mouse wheel scrolling for a scroll view on its object: while the pointer is over the view, each
// notch pushes a vertical list by a row's worth of speed, and steps a snapping row by one entry (wheel
// down or right: the next entry). Touch screens never turn it.
#pragma once
#include "platform/core/Component.h"

namespace sb {

class WheelScroll final : public Component {
public:
    // Speed added per notch to a vertical list, in content units per second.
    static constexpr float kSpeedPerNotch = 1600.0f;
    std::string_view TypeName() const override { return "WheelScroll"; }

protected:
    void Update() override;
};

}  // namespace sb
