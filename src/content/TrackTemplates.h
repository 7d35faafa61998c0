// The object templates of the level scene's track, built in code: one per platform kind (each carrying
// its kind, the barrier None), the two decals, the score ball, the finish with its coins, collider and
// arch, and the decor shapes. Platforms take the style's meshes and run material when the builder sets
// them up; what the templates draw before that, and the finish, coins, balls and decor, use the
// materials made here. Meshes and materials are made once per table and shared by every copy.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "gameplay/PlatformType.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"

namespace sb {

struct TrackTemplates {
    // By the names of content/GeneratedNames.h ("Templates/Platform/<Kind>").
    std::map<std::string, TemplatePtr, std::less<>> platforms;
    TemplatePtr decalPoint;
    TemplatePtr decalFoot;
    TemplatePtr scoreBall;
    std::vector<TemplatePtr> decor;
    MaterialPtr decorMaterial;  // the decor pool's source material (colour strips, one band a copy)
};

class TrackResources;

// Builds the table; the decor material takes its colour strips from `resources`.
TrackTemplates MakeTrackTemplates(TrackResources& resources);

}  // namespace sb
