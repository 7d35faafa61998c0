/*
 * Feeds mouse and finger events to the browser input and checks the InputState the game reads.
 * Events are given in CSS pixels from the top left and may arrive several at a time between
 * frames; a BeginFrame and EndFrame pair then turns them into touches with phases and a pointer.
 * SetScreen has to come first, because the conversion to buffer pixels rests on both sizes it is
 * given.
 */
#include "backends/web/WebInput.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

// A phone: 390 x 844 CSS pixels at a device pixel ratio of 3.
struct WebInputTest : ::testing::Test {
    WebInput input;
    InputState in;
    void SetUp() override { input.SetScreen(in, 390, 844, 1170, 2532); }
    void Frame() {
        input.BeginFrame(in);
        input.EndFrame(in);
    }
};

TEST_F(WebInputTest, PositionsAreBufferPixelsFromTheBottomLeft) {
    EXPECT_EQ(in.screenWidth, 1170);
    EXPECT_EQ(in.screenHeight, 2532);
    // The ratio is 1170 / 390 = 3, so (10, 20) becomes 30 from the left and 60 from the top, which
    // is 2532 - 60 = 2472 from the bottom.
    input.TouchDown(7, 10, 20);
    Frame();
    ASSERT_EQ(in.touchCount, 1);
    EXPECT_FLOAT_EQ(in.touches[0].position.x, 30);
    EXPECT_FLOAT_EQ(in.touches[0].position.y, 2532 - 60);
    // The pointer follows the first finger.
    EXPECT_TRUE(in.pointerHeld);
    EXPECT_TRUE(in.pointerPressedThisFrame);
    EXPECT_FLOAT_EQ(in.pointerPosition.x, 30);
}

TEST_F(WebInputTest, AQuickTapStillGivesOneFrameOfBeganAndOneOfEnded) {
    struct Case {
        const char* name;
        bool mouse;
    };
    for (const Case& c : {Case{"mouse", true}, Case{"touch", false}}) {
        SCOPED_TRACE(c.name);
        WebInput fresh;
        InputState state;
        fresh.SetScreen(state, 390, 844, 1170, 2532);
        auto frame = [&] {
            fresh.BeginFrame(state);
            fresh.EndFrame(state);
        };
        // Press and release both arrive before the first frame. The release has to be held over to
        // the second one, or game code that looks once a frame would miss the tap.
        if (c.mouse) {
            fresh.MouseDown(100, 100);
            fresh.MouseUp(100, 100);
        } else {
            fresh.TouchDown(3, 100, 100);
            fresh.TouchUp(3, 100, 100);
        }
        frame();
        ASSERT_EQ(state.touchCount, 1);
        EXPECT_EQ(state.touches[0].phase, TouchPhase::Began);
        EXPECT_TRUE(state.pointerPressedThisFrame);
        frame();
        ASSERT_EQ(state.touchCount, 1);
        EXPECT_EQ(state.touches[0].phase, TouchPhase::Ended);
        EXPECT_TRUE(state.pointerReleasedThisFrame);
        frame();
        EXPECT_EQ(state.touchCount, 0);
        EXPECT_FALSE(state.pointerHeld);
    }
}

TEST_F(WebInputTest, FingersAreNumberedFromZeroAndKeepTheirNumbers) {
    input.TouchDown(101, 10, 10);
    input.TouchDown(202, 50, 50);
    Frame();
    ASSERT_EQ(in.touchCount, 2);
    EXPECT_EQ(in.touches[0].fingerId, 0);
    EXPECT_EQ(in.touches[1].fingerId, 1);

    // A lifted finger is still listed in the frame that reports its end, so the count stays 2. The
    // other moves 10 CSS pixels, which is 30 in the buffer.
    input.TouchUp(101, 10, 10);
    input.TouchMove(202, 60, 50);
    Frame();
    ASSERT_EQ(in.touchCount, 2);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(in.touches[1].deltaPosition.x, 30);

    // The freed number goes to the next finger; the held one keeps its own.
    input.TouchDown(303, 100, 100);
    Frame();
    ASSERT_EQ(in.touchCount, 2);
    // The fingers are looked up by phase, so the check does not depend on their order in the
    // array.
    int began = -1, held = -1;
    for (int i = 0; i < in.touchCount; ++i) {
        if (in.touches[i].phase == TouchPhase::Began) began = in.touches[i].fingerId;
        if (in.touches[i].phase == TouchPhase::Stationary) held = in.touches[i].fingerId;
    }
    EXPECT_EQ(began, 0);
    EXPECT_EQ(held, 1);
}

TEST_F(WebInputTest, MoreFingersThanTrackedAreIgnored) {
    for (int i = 0; i < InputState::kMaxTouches + 3; ++i)
        input.TouchDown(1000 + i, 5.0 * i, 5);
    Frame();
    EXPECT_EQ(in.touchCount, InputState::kMaxTouches);
    // An unknown finger moving or lifting changes nothing.
    input.TouchUp(999999, 0, 0);
    Frame();
    EXPECT_EQ(in.touchCount, InputState::kMaxTouches);
}

TEST_F(WebInputTest, LosingThePageEndsEveryPress) {
    input.MouseDown(10, 10);
    input.TouchDown(1, 20, 20);
    Frame();
    // A mouse button and a finger are both down here, yet a single touch is reported as ended, and
    // the frame after it must be empty.
    input.ReleaseAll();
    Frame();
    ASSERT_EQ(in.touchCount, 1);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(in.touchCount, 0);
    EXPECT_FALSE(in.pointerHeld);
}

}  // namespace
}  // namespace sb
