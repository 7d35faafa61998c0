// The level scene (build index 1): the main camera, the screen manager with the UI camera it keeps
// across scene loads (a second manager, built by a later load, removes itself), the effect and sound
// services, and the managers, created as scene singletons from templates by a SingletonManager: the
// game manager, the coin wallet and the skin manager over the shipped skin collection. The run's track, ball
// and builder objects join this scene as they are built.
#pragma once
#include <string_view>

#include <vector>

#include "platform/core/Template.h"

namespace sb {

class GameContentService;
class World;

inline constexpr std::string_view kSkinCollectionAsset = "Skins/SkinCollection.json";

// The manager templates the level scene's SingletonManager creates, in order.
std::vector<TemplatePtr> MakeLevelManagerTemplates(const GameContentService& content);

void BuildLevelScene(World& world, const GameContentService& content,
                     const std::vector<TemplatePtr>& managers);

}  // namespace sb
