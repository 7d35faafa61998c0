/*
 * Works out how canvas units map to pixels and keeps the root rectangle sized to match. Refresh
 * turns the screen size into a pixel area, derives the scale factor from it and lays out the tree;
 * the size and matrix getters then read those stored results. Nested canvases look up the topmost
 * canvas and use its values, so only a root's own area and scale matter. Enabling and disabling
 * adds the canvas to and removes it from the world's UI system.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sb {

void Canvas::SetCameraSpace(Camera* camera) {
    renderMode_ = CanvasRenderMode::CameraSpace;
    camera_ = Ref<Camera>(camera);
}

void Canvas::SetPlaneDistance(float distance) {
    if (!std::isfinite(distance)) return;
    // NaN and infinity were turned away above, so this only lifts small, zero and negative
    // distances to 0.001.
    planeDistance_ = distance > 1e-3f ? distance : 1e-3f;
}

void Canvas::SetReferenceResolution(Vector2 size) {
    if (!(size.x >= 1) || !(size.y >= 1)) return;  // NaN or degenerate: keep the current one
    referenceResolution_ = size;
}

float Canvas::ScaleFactor() const {
    if (!IsRoot()) return RootCanvas().ScaleFactor();
    return scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    if (!std::isfinite(factor)) return;
    scaleMode_ = CanvasScaleMode::ConstantScale;
    constantScale_ = factor > 1e-4f ? factor : 1e-4f;
    // Stored at once as well, so a root reports the new scale before its next Refresh; the
    // rectangle is resized only by that Refresh.
    scaleFactor_ = constantScale_;
}

Vector2 Canvas::CanvasSize() const {
    const Canvas& root = RootCanvas();
    return {root.pixelRect_.width / root.scaleFactor_, root.pixelRect_.height / root.scaleFactor_};
}

Rect Canvas::PixelRect() const {
    return RootCanvas().pixelRect_;
}

bool Canvas::IsRoot() const {
    const Transform* p = GetTransform().Parent();
    return !p || !p->Owner().FindInParents<Canvas>();
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    // Walks to the top without stopping at the first canvas found, so with several nested levels
    // the outermost one wins.
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (Canvas* c = t->Owner().Find<Canvas>()) root = c;
    return *root;
}

const Canvas& Canvas::RootCanvas() const {
    return const_cast<Canvas*>(this)->RootCanvas();
}

UiRect& Canvas::GetRect() const {
    return UiRect::Of(Owner());
}

// Scales about the root's position and puts that position at the centre of the pixel area. With
// scale 2, origin (0, 0) and centre (540, 960), world point (10, 20) lands on pixel (560, 1000).
Matrix4 Canvas::WorldToScreen() const {
    const Canvas& root = RootCanvas();
    const float s = root.scaleFactor_;
    const Vector3 origin = root.GetTransform().Position();
    const Vector2 centre = root.pixelRect_.Center();
    Matrix4 m;
    m.At(0, 0) = s;
    m.At(1, 1) = s;
    m.At(0, 3) = centre.x - s * origin.x;
    m.At(1, 3) = centre.y - s * origin.y;
    return m;
}

Matrix4 Canvas::ScreenToWorld() const {
    const Canvas& root = RootCanvas();
    const float s = root.scaleFactor_;
    const Vector3 origin = root.GetTransform().Position();
    const Vector2 centre = root.pixelRect_.Center();
    Matrix4 m;
    m.At(0, 0) = 1.0f / s;
    m.At(1, 1) = 1.0f / s;
    // Solves the forward mapping for the world point: pixel 560 with centre 540, scale 2 and
    // origin 0 gives 560 / 2 - 540 / 2 = 10.
    m.At(0, 3) = origin.x - centre.x / s;
    m.At(1, 3) = origin.y - centre.y / s;
    return m;
}

void Canvas::Refresh(int screenWidth, int screenHeight) {
    if (!IsRoot()) return;
    const float w = float(screenWidth < 1 ? 1 : screenWidth);
    const float h = float(screenHeight < 1 ? 1 : screenHeight);
    sb::Rect area{0, 0, w, h};
    if (renderMode_ == CanvasRenderMode::CameraSpace)
        if (const Camera* cam = camera_.Get()) area = cam->PixelRect({w, h});
    // A side of at least one pixel keeps the logarithms below finite and the canvas size above 0.
    if (area.width < 1) area.width = 1;
    if (area.height < 1) area.height = 1;
    pixelRect_ = area;
    if (scaleMode_ == CanvasScaleMode::ConstantScale) {
        scaleFactor_ = constantScale_;
    } else {
        // Logarithmic blend, so a screen twice as wide and half as tall as the reference keeps scale 1
        // at a match of 0.5.
        const float lw = std::log2(area.width / referenceResolution_.x);
        const float lh = std::log2(area.height / referenceResolution_.y);
        // For a 2160 x 1920 area against 1080 x 1920, lw is 1 and lh is 0: match 0 gives scale 2,
        // match 0.5 about 1.41, match 1 gives 1.
        scaleFactor_ = std::exp2(Lerp(lw, lh, match_));
        if (!(scaleFactor_ > 1e-4f) || !std::isfinite(scaleFactor_)) scaleFactor_ = 1;
    }
    UiRect& r = GetRect();
    // Must follow the scale update, since the size is in canvas units: 2160 pixels at scale 2 make
    // 1080 units.
    r.SetSizeDelta({area.width / scaleFactor_, area.height / scaleFactor_});
    r.ApplyLayout();
}

void Canvas::Awake() {
    UiRect::Of(Owner());
    const InputState& in = GetWorld().Input();
    Refresh(in.screenWidth, in.screenHeight);
}

void Canvas::OnEnable() {
    UiSystem::Of(GetWorld()).AddCanvas(*this);
}

void Canvas::OnDisable() {
    UiSystem::Of(GetWorld()).RemoveCanvas(*this);
}

}  // namespace sb
