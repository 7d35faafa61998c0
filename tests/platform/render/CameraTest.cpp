// Camera: projection of known points for perspective and orthographic lenses, screen/viewport/world
// round trips (also with a partial viewport), rays, the overlay stack and the choice of the main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"

namespace sb {
namespace {

void ExpectNear(Vector3 expected, Vector3 actual, float tol = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

struct CameraFixture : ::testing::Test {
    World world;
    Camera& cam = MakeCamera("Main");

    CameraFixture() { world.Input().SetScreen(800, 400); }

    Camera& MakeCamera(const char* name, CameraRole role = CameraRole::Base) {
        Camera& c = world.CreateObject(name).Add<Camera>();
        c.SetRole(role);
        return c;
    }
};

TEST_F(CameraFixture, PerspectiveProjectsKnownPoints) {
    // 90 degrees vertical on a 2:1 screen: at distance d the view spans +-d vertically, +-2d across.
    cam.SetFieldOfView(90);
    cam.GetTransform().SetPosition({1, 2, 3});
    struct Case {
        Vector3 world;
        Vector3 viewport;
    };
    const Case cases[] = {
        {{1, 2, 13}, {0.5f, 0.5f, 10}},    // straight ahead
        {{1, 12, 13}, {0.5f, 1.0f, 10}},   // top edge
        {{-19, 2, 13}, {0.0f, 0.5f, 10}},  // left edge
        {{11, -3, 8}, {1.0f, 0.0f, 5}},    // bottom-right corner
    };
    for (const Case& c : cases) {
        ExpectNear(c.viewport, cam.WorldToViewportPoint(c.world));
        ExpectNear(c.world, cam.ViewportToWorldPoint(c.viewport));
    }
    // The clip-space matrix agrees with the conversion: top edge maps to ndc y = 1.
    const Vector4 clip = cam.ViewProjection().Multiply({1, 12, 13, 1});
    EXPECT_NEAR(1.0f, clip.y / clip.w, 1e-4f);
    EXPECT_NEAR(0.0f, clip.x / clip.w, 1e-4f);
}

TEST_F(CameraFixture, RotatedCameraLooksAlongItsForward) {
    cam.SetFieldOfView(60);
    cam.GetTransform().SetEulerAngles({0, 90, 0});  // yaw right: forward becomes +x
    ExpectNear({0.5f, 0.5f, 7}, cam.WorldToViewportPoint({7, 0, 0}));
    // A point behind the camera has a negative depth.
    EXPECT_LT(cam.WorldToViewportPoint({-3, 0, 0}).z, 0);
}

TEST_F(CameraFixture, OrthographicIgnoresDepth) {
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(5);  // 10 units tall, 20 across on 2:1
    for (float depth : {1.0f, 50.0f}) {
        ExpectNear({1.0f, 1.0f, depth}, cam.WorldToViewportPoint({10, 5, depth}));
        ExpectNear({0.25f, 0.5f, depth}, cam.WorldToViewportPoint({-5, 0, depth}));
    }
    const Ray ray = cam.ScreenPointToRay({400, 200});
    ExpectNear({0, 0, 1}, ray.direction);
}

TEST_F(CameraFixture, ScreenPointsFollowThePixelViewport) {
    cam.SetViewport({0.5f, 0, 0.5f, 1});  // the right half: 400 x 400 pixels, aspect 1
    EXPECT_EQ((Rect{400, 0, 400, 400}), cam.PixelRect());
    EXPECT_FLOAT_EQ(1.0f, cam.Aspect());
    cam.SetFieldOfView(90);
    ExpectNear({600, 200, 4}, cam.WorldToScreenPoint({0, 0, 4}));
    ExpectNear({800, 400, 4}, cam.WorldToScreenPoint({4, 4, 4}));
    for (Vector3 screen : {Vector3{450, 20, 3}, Vector3{799, 399, 12}, Vector3{600, 200, 0.5f}})
        ExpectNear(screen, cam.WorldToScreenPoint(cam.ScreenToWorldPoint(screen)), 2e-2f);
    // A viewport reaching past the screen is clamped into it.
    cam.SetViewport({0.8f, -0.5f, 1, 1});
    const Rect v = cam.Viewport();
    EXPECT_NEAR(0.8f, v.x, 1e-6f);
    EXPECT_NEAR(0.0f, v.y, 1e-6f);
    EXPECT_NEAR(0.2f, v.width, 1e-6f);
    EXPECT_NEAR(0.5f, v.height, 1e-6f);
}

TEST_F(CameraFixture, RayFromTheScreenCentreGoesForward) {
    cam.GetTransform().SetPosition({0, 3, -10});
    cam.SetClipPlanes(0.5f, 100);
    const Ray ray = cam.ScreenPointToRay({400, 200});
    ExpectNear({0, 3, -9.5f}, ray.origin);
    ExpectNear({0, 0, 1}, ray.direction);
    // A corner ray hits the plane z = 0 where the corner of the view is at that depth.
    const Ray corner = cam.ScreenPointToRay({800, 400});
    const float t = (0 - corner.origin.z) / corner.direction.z;
    ExpectNear(cam.ViewportToWorldPoint({1, 1, 10}), corner.At(t), 1e-2f);
}

TEST_F(CameraFixture, BadLensValuesStayUsable) {
    cam.SetClipPlanes(5, 1);  // far before near
    EXPECT_GT(cam.FarClip(), cam.NearClip());
    cam.SetClipPlanes(-1, 10);
    EXPECT_GT(cam.NearClip(), 0);
    cam.SetFieldOfView(0);
    world.Input().SetScreen(0, 0);
    const Vector3 p = cam.WorldToViewportPoint({1, 1, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(CameraFixture, StackClearsAddsAndRefuses) {
    Camera& ui = MakeCamera("Ui", CameraRole::Overlay);
    Camera& fx = MakeCamera("Fx", CameraRole::Overlay);
    Camera& other = MakeCamera("Other");
    LogCapture log;
    EXPECT_TRUE(cam.AddToStack(ui));
    EXPECT_TRUE(cam.AddToStack(fx));
    EXPECT_FALSE(cam.AddToStack(ui));     // already there
    EXPECT_FALSE(cam.AddToStack(cam));    // itself
    EXPECT_FALSE(cam.AddToStack(other));  // a base camera
    EXPECT_FALSE(ui.AddToStack(fx));      // an overlay has no stack
    EXPECT_EQ(4u, log.Count(LogLevel::Warning));

    std::vector<Camera*> live;
    cam.StackCameras(live);
    EXPECT_EQ((std::vector<Camera*>{&ui, &fx}), live);

    // A destroyed or disabled overlay drops out of the drawn stack.
    world.Destroy(fx.Owner());
    ui.SetEnabled(false);
    world.StepFrames(1);
    cam.StackCameras(live);
    EXPECT_TRUE(live.empty());
    ui.SetEnabled(true);
    cam.StackCameras(live);
    EXPECT_EQ(1u, live.size());

    // "Clear the stack and add a camera to it".
    Camera& ui2 = MakeCamera("Ui2", CameraRole::Overlay);
    cam.ClearStack();
    cam.AddToStack(ui2);
    cam.StackCameras(live);
    EXPECT_EQ((std::vector<Camera*>{&ui2}), live);
}

TEST_F(CameraFixture, MainCameraIsTheMarkedOrFirstEnabledBaseCamera) {
    Camera& overlay = MakeCamera("Overlay", CameraRole::Overlay);
    Camera& second = MakeCamera("Second");
    (void)overlay;
    EXPECT_EQ(&cam, Camera::Main(world));
    second.SetMarkedMain(true);
    EXPECT_EQ(&second, Camera::Main(world));
    second.Owner().SetActive(false);
    EXPECT_EQ(&cam, Camera::Main(world));
    cam.SetEnabled(false);
    EXPECT_EQ(nullptr, Camera::Main(world));
    EXPECT_EQ(1u, RenderRegistry::Of(world).Cameras().size());  // only the overlay is still enabled
}

}  // namespace
}  // namespace sb
