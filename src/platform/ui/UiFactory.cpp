/*
 * Builds ready-to-use UI objects: each builder creates a game object, gives it a UiRect and adds
 * the components asked for. Images and labels go through MakeUiObject, and a button is an image
 * with a label beneath it, so size and position are applied in one place. The world must be passed
 * in because it creates the objects; callers get references to the new components.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sb {

GameObject& MakeUiObject(World& world, std::string name, Transform* parent, Vector2 anchoredPosition,
                         Vector2 size) {
    GameObject& go = world.CreateObject(std::move(name), parent);
    UiRect& r = go.Add<UiRect>();
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(anchoredPosition);
    return go;
}

Canvas& MakeCanvas(World& world, std::string name, int sortingOrder, Transform* parent) {
    GameObject& go = world.CreateObject(std::move(name), parent);
    go.Add<UiRect>();
    Canvas& c = go.Add<Canvas>();
    c.SetSortingOrder(sortingOrder);
    go.Add<TouchReceiver>();
    // A nested canvas is stretched over its parent's rectangle; without a parent the UiRect keeps
    // its default values here.
    if (parent) UiRect::Of(go).FillParent();
    return c;
}

Image& MakeImage(World& world, std::string name, Transform* parent, Vector2 anchoredPosition, Vector2 size,
                 Color color, SpritePtr sprite) {
    GameObject& go = MakeUiObject(world, std::move(name), parent, anchoredPosition, size);
    Image& img = go.Add<Image>();
    img.SetColor(color);
    if (sprite) {
        img.SetSprite(std::move(sprite));
        // The parameter has been moved from, so the border is read back through the image; a
        // non-zero border selects sliced drawing.
        if (!img.GetSprite()->Border().IsZero()) img.SetMode(ImageMode::Sliced);
    }
    return img;
}

Label& MakeLabel(World& world, std::string name, Transform* parent, std::string_view text, float fontSize,
                 Vector2 anchoredPosition, Vector2 size, TextAlign align) {
    GameObject& go = MakeUiObject(world, std::move(name), parent, anchoredPosition, size);
    Label& l = go.Add<Label>();
    l.SetText(text);
    l.SetFontSize(fontSize);
    l.SetAlignment(align);
    return l;
}

Button& MakeButton(World& world, std::string name, Transform* parent, std::string_view text,
                   Vector2 anchoredPosition, Vector2 size, Color color) {
    SpritePtr panel = UiSystem::Of(world).Shapes().RoundedRect(24);
    Image& bg = MakeImage(world, std::move(name), parent, anchoredPosition, size, color, panel);
    Button& b = bg.Owner().Add<Button>();
    // Text size follows the height: a button 50 units tall gets a font size of 20.
    Label& l = MakeLabel(world, "Text", &bg.GetTransform(), text, size.y * 0.4f, {}, size);
    // Replaces the size just passed: a 200 by 50 button leaves its label 184 by 34.
    UiRect::Of(l.Owner()).FillParent(8);
    return b;
}

}  // namespace sb
