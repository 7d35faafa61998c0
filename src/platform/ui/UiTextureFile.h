// Pictures from image files (PNG, JPEG, BMP, TGA) as UI textures and sprites. A file that is missing or
// cannot be decoded gives nullptr and a message naming the file and the reason; nothing is half-loaded.
#pragma once
#include <filesystem>
#include <string>

#include "platform/ui/Sprite.h"
#include "platform/ui/UiTexture.h"

namespace sb {

// RGBA pixels, bottom row first like every UI texture.
UiTexturePtr LoadUiTexture(const std::filesystem::path& path, std::string& error);
// The whole picture as a sprite (1 pixel per canvas unit), with an optional nine-slice border.
SpritePtr LoadSprite(const std::filesystem::path& path, std::string& error, SpriteBorder border = {});

}  // namespace sb
