/*
 * Feeds hand-made SDL events to the desktop input and checks the touches, pointer, keys and screen
 * size that come out. Small builders make the mouse, finger and key events, and a harness plays
 * them as whole frames against one input object and one state, so a test reads as a series of
 * frames. What the input remembers between frames (a drag, finger ids, a release still to be
 * reported, the hidden pointer) carries over, so the order of frames within a test matters. No
 * window is opened; its size in points and pixels is simply handed in.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "backends/desktop/DesktopInput.h"

namespace sb {
namespace {

// Coordinates are window points counted from the top-left corner, as SDL gives them, while the
// expected positions in the tests count from the bottom-left.
SDL_Event MouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseMotion(int x, int y) {
    // Zeroing the event leaves motion.which at 0, an ordinary mouse; the pointer test overwrites
    // it to pose as a finger.
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Here x and y are fractions of the window from its top-left corner, not points: 0.5 across a
// 720-pixel window is pixel 360.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// SDL sets repeat to non-zero when a held key fires again, which is how the input tells a new
// press from a held one.
SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Runs one frame of events through the input and returns the state the game sees.
struct Harness {
    // Lives as long as the harness, so a drag begun in one Frame call is still under way in the
    // next.
    DesktopInput input;
    InputState state;
    Harness(int pointW = 720, int pointH = 1280, int pixelW = 720, int pixelH = 1280, PixelBox picture = {}) {
        // Set before any frame runs, so the screen size can be read at once. With the default
        // empty picture the game's screen is the whole window.
        input.SetScreen(state, pointW, pointH, pixelW, pixelH, picture);
    }
    // Events are handled in the order given, between BeginFrame and EndFrame. The result refers to
    // the harness's own state, which the next call overwrites, so check it before calling Frame
    // again.
    const InputState& Frame(const std::vector<SDL_Event>& events) {
        input.BeginFrame(state);
        for (const SDL_Event& e : events)
            input.Handle(e, state);
        input.EndFrame(state);
        return state;
    }
};

TEST(DesktopInputTest, MouseDragIsTheFirstTouchInBottomLeftPixels) {
    Harness h;
    struct Step {
        std::vector<SDL_Event> events;
        int touchCount;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    // The window is 1280 high, so a press at y 1180 is 100 from the bottom. Moving to (130, 1170)
    // gives (130, 110), a delta of (30, 10). The release also carries its last movement, 10 to the
    // right.
    const std::vector<Step> steps = {
        {{MouseButton(true, 100, 1180)}, 1, TouchPhase::Began, {100, 100}, {0, 0}},
        {{MouseMotion(130, 1170)}, 1, TouchPhase::Moved, {130, 110}, {30, 10}},
        {{}, 1, TouchPhase::Stationary, {130, 110}, {0, 0}},
        {{MouseButton(false, 140, 1170)}, 1, TouchPhase::Ended, {140, 110}, {10, 0}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const InputState& s = h.Frame(steps[i].events);
        ASSERT_EQ(s.touchCount, steps[i].touchCount) << "frame " << i;
        EXPECT_EQ(s.touches[0].phase, steps[i].phase) << "frame " << i;
        EXPECT_EQ(s.touches[0].position, steps[i].position) << "frame " << i;
        EXPECT_EQ(s.touches[0].deltaPosition, steps[i].delta) << "frame " << i;
    }
    // Ended is reported for a single frame, then the touch is gone.
    EXPECT_EQ(h.Frame({}).touchCount, 0);
    EXPECT_FALSE(h.state.pointerHeld);
}

TEST(DesktopInputTest, ClickWithinOneFrameStillBeginsAndEnds) {
    Harness h;
    // Both events arrive in one frame, but a touch has one phase per frame, so the release is held
    // back and the game sees Began first.
    const InputState& first = h.Frame({MouseButton(true, 10, 10), MouseButton(false, 10, 10)});
    ASSERT_EQ(first.touchCount, 1);
    EXPECT_EQ(first.touches[0].phase, TouchPhase::Began);
    EXPECT_TRUE(first.pointerPressedThisFrame);
    // No event is sent here: the Ended phase comes from the release kept from the frame before.
    const InputState& second = h.Frame({});
    ASSERT_EQ(second.touchCount, 1);
    EXPECT_EQ(second.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(second.pointerReleasedThisFrame);
    EXPECT_EQ(h.Frame({}).touchCount, 0);
}

TEST(DesktopInputTest, HighDensityWindowConvertsPointsToPixels) {
    // 360 x 640 points over 720 x 1280 pixels is a scale of 2, so a press at (10, 20) lands at x
    // 20 and 40 pixels below the top.
    Harness h(360, 640, 720, 1280);
    EXPECT_EQ(h.state.screenWidth, 720);
    EXPECT_EQ(h.state.screenHeight, 1280);
    EXPECT_EQ(h.state.safeArea, (Rect{0, 0, 720, 1280}));
    const InputState& s = h.Frame({MouseButton(true, 10, 20)});
    EXPECT_EQ(s.touches[0].position, (Vector2{20, 1280 - 40}));
    EXPECT_EQ(s.pointerPosition, (Vector2{20, 1280 - 40}));
}

TEST(DesktopInputTest, FingersAreTouchesWithTheirOwnIdsAndPhases) {
    Harness h;
    // SDL's id 77 becomes 0, the lowest free one; the game never sees SDL's own number.
    const InputState& a = h.Frame({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)});
    ASSERT_EQ(a.touchCount, 1);
    EXPECT_EQ(a.touches[0].fingerId, 0);
    EXPECT_EQ(a.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(a.touches[0].position, (Vector2{360, 640}));

    // Finger 77 goes from 0.5 to 0.25 of 720 pixels, a delta of -180, while the new finger takes
    // id 1.
    const InputState& b =
        h.Frame({Finger(SDL_FINGERMOTION, 77, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 99, 0.1f, 0.9f)});
    ASSERT_EQ(b.touchCount, 2);
    EXPECT_EQ(b.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(b.touches[0].deltaPosition, (Vector2{-180, 0}));
    EXPECT_EQ(b.touches[1].fingerId, 1);
    EXPECT_EQ(b.touches[1].phase, TouchPhase::Began);

    // The lifted finger still counts in this frame, so the game can see it end; its id is free
    // from the next one.
    const InputState& c = h.Frame({Finger(SDL_FINGERUP, 77, 0.25f, 0.5f)});
    ASSERT_EQ(c.touchCount, 2);
    EXPECT_EQ(c.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(c.touches[1].phase, TouchPhase::Stationary);

    // The freed id goes to the next new finger; the remaining one keeps its id.
    const InputState& d = h.Frame({Finger(SDL_FINGERDOWN, 5, 0.9f, 0.1f)});
    ASSERT_EQ(d.touchCount, 2);
    EXPECT_EQ(d.touches[0].fingerId, 0);
    EXPECT_EQ(d.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(d.touches[1].fingerId, 1);

    // A tap that lifts before any frame: Began, then Ended, then gone.
    Harness t;
    EXPECT_EQ(t.Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)})
                  .touches[0]
                  .phase,
              TouchPhase::Began);
    EXPECT_EQ(t.Frame({}).touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(t.Frame({}).touchCount, 0);
}

TEST(DesktopInputTest, KeysAreFlaggedForOneFrameAndQuitIsPassedOn) {
    Harness h;
    const InputState& s = h.Frame({KeyDown(SDLK_ESCAPE), KeyDown(SDLK_F12), KeyDown(SDLK_a)});
    EXPECT_TRUE(s.KeyPressed(Key::Escape));
    EXPECT_TRUE(s.KeyPressed(Key::F12));
    // Escape does not double as Back.
    EXPECT_FALSE(s.KeyPressed(Key::Back));
    EXPECT_FALSE(h.Frame({}).KeyPressed(Key::Escape));
    EXPECT_FALSE(h.Frame({KeyDown(SDLK_ESCAPE, true)}).KeyPressed(Key::Escape))
        << "auto-repeat is not a new press";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(h.Frame({quit}).quitRequested);
}

TEST(DesktopInputTest, LosingFocusEndsADrag) {
    Harness h;
    h.Frame({MouseButton(true, 10, 10)});
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No button release is ever sent, so the Ended phase can only come from the loss of focus.
    EXPECT_EQ(h.Frame({focus}).touches[0].phase, TouchPhase::Ended);
}

// A window resized to another shape shows the 9:16 picture between bars: the game's screen is the
// picture, and the mouse and fingers are in its pixels (outside it: beyond its edges).
TEST(DesktopInputTest, PositionsAreInThePixelsOfTheLetterboxedPicture) {
    struct Case {
        const char* what;
        int pointW, pointH, pixelW, pixelH;
        PixelBox picture;
        Vector2 mouseAt;  // window points, top-left origin
        Vector2 expected;
    };
    // Expected is the point in window pixels less the picture's corner, with y turned over. First
    // case: 537 - 437 = 100 across and 720 - 670 = 50 up. On the left bar 37 - 437 gives -400, not
    // clamped to the edge. In the tall window the picture's bottom is at 360 + 1280 = 1640, and
    // 1640 - 1540 = 100.
    const Case cases[] = {
        {"landscape window, inside the picture",
         1280,
         720,
         1280,
         720,
         {437, 0, 405, 720},
         {537, 670},
         {100, 50}},
        {"landscape window, on the left bar", 1280, 720, 1280, 720, {437, 0, 405, 720}, {37, 720}, {-400, 0}},
        {"tall window, bars above and below",
         720,
         2000,
         720,
         2000,
         {0, 360, 720, 1280},
         {100, 1540},
         {100, 100}},
        {"high density: points are half the pixels",
         640,
         360,
         1280,
         720,
         {437, 0, 405, 720},
         {268.5f, 335},
         {100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(c.pointW, c.pointH, c.pixelW, c.pixelH, c.picture);
        EXPECT_EQ(h.state.screenWidth, c.picture.width);
        EXPECT_EQ(h.state.screenHeight, c.picture.height);
        SDL_Event press = MouseButton(true, int(c.mouseAt.x), int(c.mouseAt.y));
        const InputState& s = h.Frame({press});
        if (c.mouseAt.x != float(int(c.mouseAt.x))) continue;  // SDL points are whole numbers
        // A press on a bar is still a touch, only with a position outside the picture.
        ASSERT_EQ(s.touchCount, 1);
        EXPECT_EQ(s.touches[0].position, c.expected);
        // A finger at the same place (SDL gives fingers as fractions of the window).
        Harness f(c.pointW, c.pointH, c.pixelW, c.pixelH, c.picture);
        const InputState& t = f.Frame(
            {Finger(SDL_FINGERDOWN, 7, c.mouseAt.x / float(c.pointW), c.mouseAt.y / float(c.pointH))});
        ASSERT_EQ(t.touchCount, 1);
        // Going through a fraction of the window costs some float precision, hence a tolerance
        // here and not for the mouse.
        EXPECT_NEAR(t.touches[0].position.x, c.expected.x, 0.01f);
        EXPECT_NEAR(t.touches[0].position.y, c.expected.y, 0.01f);
    }
}

TEST(DesktopInputTest, ThePointerHidesWhileTheKeyboardSteersAndShowsWhenTheMouseMoves) {
    SDL_Event touchMotion = MouseMotion(5, 5);
    // SDL marks mouse events it makes from touches with this id; they must not count as the mouse
    // moving.
    touchMotion.motion.which = SDL_TOUCH_MOUSEID;
    struct Step {
        const char* what;
        std::vector<SDL_Event> events;
        bool hidden;
    };
    const std::vector<Step> steps = {
        {"at first it shows", {}, false},
        {"Escape is not steering", {KeyDown(SDLK_ESCAPE)}, false},
        {"left arrow", {KeyDown(SDLK_LEFT)}, true},
        {"the mouse moves", {MouseMotion(10, 10)}, false},
        {"D", {KeyDown(SDLK_d)}, true},
        {"held key repeating", {KeyDown(SDLK_d, true)}, true},
        {"a finger's pointer does not bring it back", {touchMotion}, true},
        {"moved, then steered in the same frame", {MouseMotion(11, 10), KeyDown(SDLK_RIGHT)}, true},
        {"steered, then moved", {KeyDown(SDLK_a), MouseMotion(12, 10)}, false},
    };
    // One harness serves all the steps, so each starts from the pointer state the last one left.
    // The finger's motion, for example, is tried while the pointer is hidden. When a frame both
    // steers and moves the mouse, the later event decides.
    Harness h;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        h.Frame(s.events);
        EXPECT_EQ(h.input.PointerHidden(), s.hidden);
    }
}

}  // namespace
}  // namespace sb
