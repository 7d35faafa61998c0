// Counts of what one frame of the render model would draw, for tests, benchmarks and the developer
// overlay. Filled by RenderRegistry::CollectStats.
#pragma once
#include <cstdint>

namespace sb {

struct RenderStats {
    int cameras = 0;           // enabled base cameras on active objects
    int overlayCameras = 0;    // live overlay cameras in those cameras' stacks
    int meshRenderers = 0;     // drawable plain mesh renderers
    int skinnedRenderers = 0;  // drawable skinned mesh renderers
    int particleSystems = 0;   // particle systems with at least one live particle
    int particles = 0;         // live particles (one billboard each)
    int64_t triangles = 0;     // triangles of the drawable meshes plus two per particle
    int64_t vertices = 0;      // vertices of the drawable meshes plus four per particle
    bool sky = false;          // a sky material is set
};

}  // namespace sb
