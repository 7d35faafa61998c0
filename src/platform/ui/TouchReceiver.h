// A canvas's touch receiver: while it is enabled on a canvas object, the graphics of that canvas can be
// hit by touches; switched off, touches pass through the canvas to whatever lies below it.
#pragma once
#include "platform/core/Component.h"

namespace sb {

class TouchReceiver final : public Component {
public:
    std::string_view TypeName() const override { return "TouchReceiver"; }
};

}  // namespace sb
