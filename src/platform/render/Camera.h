// A camera component: how the scene is seen from its object's transform (perspective or orthographic
// projection, clip planes, viewport, what it clears to) and the conversions between screen pixels,
// viewport fractions and world points. A base camera draws the scene and may carry a stack of overlay
// cameras drawn after it, in stack order, on top of its image (the UI camera is one); the main camera is
// the first enabled base camera marked main (or, failing that, the first enabled base camera).
//
// View space is left-handed like the world: the camera looks along its +z, y up. Projections map to
// OpenGL clip space (depth -1..1). Screen pixels have their origin at the bottom-left of the screen.
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sb {

class World;

enum class CameraClear {
    Sky,         // the render settings' sky material (falls back to the background colour without one)
    SolidColor,  // the background colour
    DepthOnly,   // keep the colour below, clear depth (overlay cameras)
    Nothing,     // draw over whatever is there
};

enum class CameraRole { Base, Overlay };

// A ray from a screen point into the world.
struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 At(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
public:
    Camera() = default;
    ~Camera() override;

    // ---- lens ----
    float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = Clamp(degrees, 1e-3f, 179.0f); }
    float NearClip() const { return nearClip_; }
    float FarClip() const { return farClip_; }
    // Keeps 0 < near < far (a bad pair is corrected to a usable one rather than producing NaNs).
    void SetClipPlanes(float nearClip, float farClip);
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    float OrthographicSize() const { return orthographicSize_; }  // half the view height, world units
    void SetOrthographicSize(float halfHeight) {
        orthographicSize_ = halfHeight > 1e-6f ? halfHeight : 1e-6f;
    }

    // ---- output ----
    // Fractions of the screen, (0,0,1,1) = all of it; clamped into the screen.
    Rect Viewport() const { return viewport_; }
    void SetViewport(Rect normalized);
    CameraClear ClearMode() const { return clear_; }
    void SetClearMode(CameraClear mode) { clear_ = mode; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    // Drawing order among base cameras (lower first).
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // Which layers this camera draws (a renderer is drawn when its layer bit is set here).
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }

    // ---- role and stack ----
    CameraRole Role() const { return role_; }
    // Turning a camera into an overlay clears its own stack; it leaves any base camera's stack alone
    // (a base camera skips non-overlay entries when drawing).
    void SetRole(CameraRole role);
    bool IsMarkedMain() const { return markedMain_; }
    void SetMarkedMain(bool main) { markedMain_ = main; }
    // Overlay cameras drawn after this one. Entries are weak: a destroyed camera drops out.
    void ClearStack() { stack_.clear(); }
    // Adds an overlay camera at the end of the stack. Refused (false, with a warning) for this camera
    // itself, a base camera, a camera already in the stack, or when this camera is not a base camera.
    bool AddToStack(Camera& overlay);
    std::span<const Ref<Camera>> Stack() const { return stack_; }
    // Live overlay cameras of the stack, in order, written into `out` (cleared first).
    void StackCameras(std::vector<Camera*>& out) const;

    // ---- matrices (screen size from the world's input state unless given) ----
    float Aspect() const;
    float Aspect(Vector2 screenPixels) const;
    Rect PixelRect() const;  // viewport in pixels
    Rect PixelRect(Vector2 screenPixels) const;
    Matrix4 ViewMatrix() const;        // world → view (ignores the transform's scale)
    Matrix4 ProjectionMatrix() const;  // view → clip
    Matrix4 ProjectionMatrix(float aspect) const;
    Matrix4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // ---- conversions ----
    // Viewport point: x, y in 0..1 across the camera's viewport; z = distance along the view axis.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // Screen point: x, y in pixels; z = distance along the view axis.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

    // The main camera of `world`, or nullptr.
    static Camera* Main(World& world);

    std::string_view TypeName() const override { return "Camera"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    Vector2 ScreenSize() const;

    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    Rect viewport_{0, 0, 1, 1};
    CameraClear clear_ = CameraClear::Sky;
    Color background_{0.19f, 0.30f, 0.47f, 1.0f};
    float depth_ = 0;
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    CameraRole role_ = CameraRole::Base;
    bool markedMain_ = false;
    std::vector<Ref<Camera>> stack_;
    int registrySlot_ = -1;  // index in the render registry's camera list while enabled
};

}  // namespace sb
