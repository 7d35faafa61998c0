// A UI graphic that catches touches and draws nothing: an invisible hit area (a full-screen blocker
// behind a dialog, a larger tap zone around a small icon). It writes no geometry, so it costs nothing
// to draw and never asks for a redraw.
#pragma once
#include "platform/ui/Graphic.h"

namespace sb {

class NonDrawingGraphic final : public Graphic {
public:
    void Draw(UiMeshWriter&, const UiDrawContext&) override {}
    std::string_view TypeName() const override { return "NonDrawingGraphic"; }
};

}  // namespace sb
