// The objects the content layer makes in code rather than reading from files: platform meshes,
// textures, object templates and sprites. Assets name them by these references, so this table is the
// contract between the data under assets/ and the code that builds the scenes; the asset validator
// rejects a reference that names neither a file nor an entry here.
//
//   Meshes     "Meshes/Platform/<Shape>/<Part>": the three parts of a platform slab (Base, Line,
//              Edge) in one of the shapes, which differ in their corners: Slab square, Rounded soft,
//              Bevel cut, Pill fully round.
//   Textures   "Textures/<Name>": generated images (colour strips the platform material scrolls
//              through, soft dots for particles).
//   Templates  "Templates/Platform/<Kind>": the platform templates, each building its own kind.
//   Sprites    "Sprites/<Family>/<Name>": drawn from another asset, the file <Folder>/<Name>.json of
//              the family (a skin's icon and silhouette from its look, a track's cover from its style).
#pragma once
#include <span>
#include <string_view>

#include "gameplay/PlatformType.h"

namespace sb::generated {

inline constexpr std::string_view kPlatformShapes[] = {"Slab", "Rounded", "Bevel", "Pill"};
inline constexpr std::string_view kPlatformParts[] = {"Base", "Line", "Edge"};
inline constexpr std::string_view kMeshPrefix = "Meshes/Platform/";

inline constexpr std::string_view kTextures[] = {
    "Textures/ColorStrips",  // four colours 0.25 apart across, blending: an offset of 0.25 is one step
    "Textures/SoftDot",      // round particle with a soft edge
    "Textures/Streak",       // long thin glow, for horizon lines
    "Textures/Sparkle",      // four-pointed star
};

struct TemplateName {
    std::string_view name;
    PlatformType kind;  // the kind the template's platform carries
};

inline constexpr TemplateName kTemplates[] = {
    {"Templates/Platform/Simple", PlatformType::Simple}, {"Templates/Platform/Moved", PlatformType::Moved},
    {"Templates/Platform/Slide", PlatformType::Slide},   {"Templates/Platform/Finish", PlatformType::Finish},
    {"Templates/Platform/Barrier", PlatformType::None},
};

struct SpriteFamily {
    std::string_view prefix;  // "Sprites/SkinIcon/"
    std::string_view folder;  // where the source asset lives: "Skins/Looks/"
};

inline constexpr SpriteFamily kSpriteFamilies[] = {
    {"Sprites/SkinIcon/", "Skins/Looks/"},        // the ball in the look's colours, for the shop
    {"Sprites/SkinSilhouette/", "Skins/Looks/"},  // the ball's outline, translucent, for the win-skin screen
    {"Sprites/Cover/", "Styles/"},                // a track cover in the style's sky colours
};

}  // namespace sb::generated
