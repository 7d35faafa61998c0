// Building blocks for UI made in code (screen templates, engine pop-ups, tools, tests): objects that
// already carry their rectangle, canvases that already receive touches, and the common graphics and
// controls with a finished default look (generated rounded panels, the default font).
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLayout.h"

namespace sb {

class Button;
class Canvas;
class GameObject;
class Image;
class Label;
class Transform;
class World;

// An object with a UiRect, anchored at its parent's centre.
GameObject& MakeUiObject(World& world, std::string name, Transform* parent, Vector2 anchoredPosition = {},
                         Vector2 size = {100, 100});
// A canvas (with a TouchReceiver) on a new object; nested when `parent` is given.
Canvas& MakeCanvas(World& world, std::string name, int sortingOrder = 0, Transform* parent = nullptr);
Image& MakeImage(World& world, std::string name, Transform* parent, Vector2 anchoredPosition, Vector2 size,
                 Color color = Color::White(), SpritePtr sprite = nullptr);
Label& MakeLabel(World& world, std::string name, Transform* parent, std::string_view text, float fontSize,
                 Vector2 anchoredPosition, Vector2 size, TextAlign align = TextAlign::MiddleCenter);
// A button: a rounded panel in `color` with a centred label child named "Text".
Button& MakeButton(World& world, std::string name, Transform* parent, std::string_view text,
                   Vector2 anchoredPosition, Vector2 size, Color color = Color{0.30f, 0.52f, 0.95f, 1});

}  // namespace sb
