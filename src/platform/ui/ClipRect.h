// Clips everything drawn below its object to its rectangle (on screen, the rectangle's bounding box):
// the viewport of a scroll view, so list entries scrolled out of it are neither drawn nor touched.
// Nested clip rectangles intersect.
#pragma once
#include "platform/core/Component.h"

namespace sb {

class ClipRect final : public Component {
public:
    std::string_view TypeName() const override { return "ClipRect"; }
};

}  // namespace sb
