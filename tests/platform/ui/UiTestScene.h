// A headless UI scene for tests: a world with a screen of a chosen size, one root canvas that receives
// touches, an input event system, and a scripted pointer (press, move, release, tap, drag).
#pragma once
#include <string>

#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiInputSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sb::test {

class UiTestScene {
public:
    explicit UiTestScene(int width = 1080, int height = 1920) {
        world.Input().SetScreen(width, height);
        UiSystem::Of(world).Fonts().SetFontsFolder(std::string(SKYBEAT_TEST_ASSETS) + "/fonts");
        canvas = &MakeCanvas(world, "Canvas");
        input = &world.CreateObject("EventSystem").Add<UiInputSystem>();
        world.StepFrames(1);
    }

    Transform& Root() { return canvas->GetTransform(); }
    UiSystem& Ui() { return UiSystem::Of(world); }

    // A UI object under `parent` (the canvas by default) centred at `pos` (canvas units from the
    // parent's centre) with size `size`.
    GameObject& Element(std::string name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        return MakeUiObject(world, std::move(name), parent ? parent : &Root(), pos, size);
    }

    // Screen pixels of a canvas point given from the canvas centre.
    Vector2 Pixel(Vector2 canvasPoint) const {
        const float s = canvas->ScaleFactor();
        const Rect r = canvas->PixelRect();
        return {r.Center().x + canvasPoint.x * s, r.Center().y + canvasPoint.y * s};
    }

    void Frame(bool held, Vector2 pixel) {
        tracker.Feed(world.Input(), held, pixel);
        world.StepFrames(1);
    }
    void Idle(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Frame(false, last);
    }
    void Press(Vector2 pixel) {
        last = pixel;
        Frame(true, pixel);
    }
    void MoveTo(Vector2 pixel) {
        last = pixel;
        Frame(true, pixel);
    }
    void Release() { Frame(false, last); }
    void Tap(Vector2 pixel) {
        Press(pixel);
        Release();
    }
    // Press at `from`, move to `to` in `steps` equal frames, and (unless told not to) release there.
    void Drag(Vector2 from, Vector2 to, int steps, bool release = true) {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(Vector2::Lerp(from, to, float(i) / float(steps)));
        if (release) Release();
    }

    World world;
    PointerTouchTracker tracker;
    Canvas* canvas = nullptr;
    UiInputSystem* input = nullptr;
    Vector2 last;
};

}  // namespace sb::test
