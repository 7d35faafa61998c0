// Draws the pictures the screens name by reference, from the content files they come from: a skin's
// shop icon ("Sprites/SkinIcon/<Look>": the ball in its look's pattern and colours, shaded, with a
// highlight), its silhouette ("Sprites/SkinSilhouette/<Look>": a white disc with a soft rim, tinted by
// the screen) and a track cover ("Sprites/Cover/<Style>": the style's first sky gradient with rings of
// light). Each picture is drawn once and kept; a reference whose file does not load gives no picture
// (logged once by the asset database).
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/assets/AssetRef.h"
#include "platform/ui/Sprite.h"

namespace sb {

class AssetDatabase;
class World;

class ScreenPictures {
public:
    explicit ScreenPictures(std::weak_ptr<AssetDatabase> assets) : assets_(std::move(assets)) {}
    SpritePtr Get(const AssetRef& ref);

private:
    std::weak_ptr<AssetDatabase> assets_;
    std::map<std::string, SpritePtr, std::less<>> cache_;
};

// Makes `pictures` the world's resolver for screen sprites.
void InstallScreenPictures(World& world, std::weak_ptr<AssetDatabase> assets);

}  // namespace sb
