// The loader scene (build index 0): the levels system with the shipped track catalogue, and the
// loading screen: a canvas with the game's title, a progress bar (a horizontally filled image over its
// track) and the percentage label under it. Every run starts here.
#pragma once
#include <string_view>

namespace sb {

class GameContentService;
class World;

inline constexpr std::string_view kLevelsCollectionAsset = "Levels/LevelsCollection.json";

void BuildLoaderScene(World& world, const GameContentService& content);

}  // namespace sb
