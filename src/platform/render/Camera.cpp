/*
 * Derives view and projection matrices from the transform and lens settings, and maps points
 * between world, viewport and screen. World points pass through view space to the viewport and
 * then through the pixel rectangle to the screen; the inverse methods run the same steps
 * backwards, and rays are built on them. z carries view-space depth all the way, so the output of
 * one direction can feed the other. Enabling registers the camera with its world's registry, which
 * Main() asks, and disabling removes it.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"

namespace sb {

Camera::~Camera() = default;

void Camera::SetClipPlanes(float nearClip, float farClip) {
    // Near is settled first because far is measured against the stored value: (5, 2) becomes 5 and
    // about 5.0001. NaN fails the comparisons and ends at the lower limit.
    nearClip_ = nearClip > 1e-5f ? nearClip : 1e-5f;
    farClip_ = farClip > nearClip_ + 1e-4f ? farClip : nearClip_ + 1e-4f;
}

void Camera::SetViewport(Rect r) {
    // Edges are clamped, not sizes, so the part outside the screen is cut off: x -0.25 with width
    // 0.5 becomes x 0 with width 0.25.
    const float x0 = Clamp01(r.x), y0 = Clamp01(r.y);
    const float x1 = Clamp01(r.x + r.width), y1 = Clamp01(r.y + r.height);
    viewport_ = Rect{x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
}

void Camera::SetRole(CameraRole role) {
    role_ = role;
    // Returning to Base later starts with an empty stack.
    if (role == CameraRole::Overlay) stack_.clear();
}

bool Camera::AddToStack(Camera& overlay) {
    const char* why = nullptr;
    if (&overlay == this)
        why = "a camera cannot be in its own stack";
    else if (role_ != CameraRole::Base)
        why = "only a base camera has a stack";
    else if (overlay.role_ != CameraRole::Overlay)
        why = "only overlay cameras can be stacked";
    else
        for (const Ref<Camera>& r : stack_)
            if (r.Get() == &overlay) why = "the camera is already in the stack";
    if (why) {
        Log::Warning(std::string("Camera stack of '") + Owner().Name() + "': refused '" +
                     overlay.Owner().Name() + "': " + why);
        return false;
    }
    stack_.emplace_back(&overlay);
    return true;
}

// Role and enabled state can change after AddToStack(), so they are tested again here. Skipped
// entries stay in stack_, and a camera enabled again returns to its old place in the order.
void Camera::StackCameras(std::vector<Camera*>& out) const {
    out.clear();
    for (const Ref<Camera>& r : stack_)
        if (Camera* c = r.Get())
            if (c->role_ == CameraRole::Overlay && c->IsActiveAndEnabled()) out.push_back(c);
}

Vector2 Camera::ScreenSize() const {
    const InputState& in = GetWorld().Input();
    return {float(in.screenWidth > 0 ? in.screenWidth : 1), float(in.screenHeight > 0 ? in.screenHeight : 1)};
}

Rect Camera::PixelRect() const {
    return PixelRect(ScreenSize());
}
Rect Camera::PixelRect(Vector2 s) const {
    return Rect{viewport_.x * s.x, viewport_.y * s.y, viewport_.width * s.x, viewport_.height * s.y};
}

float Camera::Aspect() const {
    return Aspect(ScreenSize());
}
float Camera::Aspect(Vector2 s) const {
    const Rect px = PixelRect(s);
    // An empty rectangle counts as square, which keeps a zero out of the divisions by aspect.
    return px.height > 0 && px.width > 0 ? px.width / px.height : 1.0f;
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Scale is left out so a scaled object does not distort the view; ViewportToWorldPoint()
    // ignores it too, which keeps the two inverse.
    return Matrix4::TRS(t.Position(), t.Rotation(), Vector3::One()).InverseAffine();
}

Matrix4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(Aspect());
}
Matrix4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic_) {
        // The size is half the height: 5 with aspect 2 spans -10 to 10 across and -5 to 5 upwards.
        const float h = orthographicSize_, w = orthographicSize_ * aspect;
        return Matrix4::Orthographic(-w, w, -h, h, nearClip_, farClip_);
    }
    return Matrix4::Perspective(fieldOfView_, aspect, nearClip_, farClip_);
}

// With a 90 degree field of view and aspect 1, view point (2, 0, 4) gives nx = 2 / 4 = 0.5 and so
// (0.75, 0.5, 4). Points behind a perspective camera come out mirrored with negative z, so callers
// have to check z.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 v = ViewMatrix().MultiplyPoint(world);
    const float aspect = Aspect();
    float nx, ny;
    if (orthographic_) {
        nx = v.x / (orthographicSize_ * aspect);
        ny = v.y / orthographicSize_;
    } else {
        const float t = std::tan(fieldOfView_ * kDegToRad * 0.5f);
        // A point in the camera's plane has no projection; keep the result finite.
        const float z = std::fabs(v.z) > 1e-7f ? v.z : 1e-7f;
        nx = v.x / (z * t * aspect);
        ny = v.y / (z * t);
    }
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    const float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    const float aspect = Aspect();
    Vector3 view;
    if (orthographic_) {
        view = {nx * orthographicSize_ * aspect, ny * orthographicSize_, vp.z};
    } else {
        const float t = std::tan(fieldOfView_ * kDegToRad * 0.5f);
        // The offset grows with depth, so a depth of 0 puts every viewport point at the camera's
        // position.
        view = {nx * vp.z * t * aspect, ny * vp.z * t, vp.z};
    }
    const Transform& tr = GetTransform();
    return tr.Position() + tr.Rotation() * view;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
    const Rect px = PixelRect();
    return {px.x + vp.x * px.width, px.y + vp.y * px.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect px = PixelRect();
    return {px.width > 0 ? (s.x - px.x) / px.width : 0.0f, px.height > 0 ? (s.y - px.y) / px.height : 0.0f,
            s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector2 vp) const {
    const Vector3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClip_});
    if (orthographic_) return Ray{nearPoint, GetTransform().Forward()};
    // One unit deeper along the same line of sight, not on the far plane; only the direction
    // between the two points matters.
    const Vector3 farPoint = ViewportToWorldPoint({vp.x, vp.y, nearClip_ + 1.0f});
    return Ray{nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 s) const {
    const Vector3 vp = ScreenToViewportPoint({s.x, s.y, 0});
    return ViewportPointToRay({vp.x, vp.y});
}

Camera* Camera::Main(World& world) {
    return RenderRegistry::Of(world).MainCamera();
}

void Camera::OnEnable() {
    RenderRegistry::Of(GetWorld()).AddCamera(*this, registrySlot_);
}

void Camera::OnDisable() {
    // Without a registry there is nothing to leave. The slot must be the one given to AddCamera().
    if (auto* registry = GetWorld().Service<RenderRegistry>()) registry->RemoveCamera(registrySlot_);
}

}  // namespace sb
