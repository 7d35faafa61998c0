// Sprites drawn by the engine itself, so screens look finished without art files: a rounded rectangle
// (nine-slice, for panels and buttons of any size), a circle, a star and a set of icon glyphs. Every
// shape is white with smooth (anti-aliased) edges, so an image's colour tints it. Each shape is drawn
// once per size and shared.
#pragma once
#include <map>

#include "platform/ui/Sprite.h"

namespace sb {

enum class IconKind { Play, Pause, Close, Lock, Coin, Check, Gear, Sound, Vibration, Arrow };

class ShapeLibrary {
public:
    // Corner radius in canvas units (1 unit = 1 texture pixel); kept in [1, 256].
    SpritePtr RoundedRect(int radius);
    // Diameter in pixels, kept in [4, 1024].
    SpritePtr Circle(int diameter = 128);
    SpritePtr Star(int size = 128);
    SpritePtr Icon(IconKind kind, int size = 128);

    // The pictures themselves (tests and tools use them).
    static UiTexturePtr DrawRoundedRect(int radius);
    static UiTexturePtr DrawCircle(int diameter);
    static UiTexturePtr DrawStar(int size);
    static UiTexturePtr DrawIcon(IconKind kind, int size);
    // Signed distance of an icon at a point of its [-1, 1] square (negative inside).
    static float IconDistance(IconKind kind, Vector2 p);
    static const char* IconName(IconKind kind);

private:
    std::map<long long, SpritePtr> cache_;
};

}  // namespace sb
