// What one drawn frame cost the GPU side: draw calls (every glDraw* the renderer issued), triangles,
// instances merged into instanced calls, uploads, and what frustum culling left out. Reset at the start
// of each frame.
#pragma once
#include <cstdint>

namespace sb {

struct DrawStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int instances = 0;  // mesh instances drawn (several per instanced call)
    int uiQuads = 0;
    int particles = 0;
    int culled = 0;         // renderers and particles outside the camera's view, not drawn
    int bufferUploads = 0;  // mesh / texture (re)uploads this frame
};

}  // namespace sb
