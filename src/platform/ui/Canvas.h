// A canvas: the root of a tree of UI objects drawn as one draw list. It owns how canvas units map to
// screen pixels (the scale factor, from a reference resolution or a constant), where it is drawn (over
// the screen, or in camera space: on the camera's viewport, at a plane distance in front of it) and its
// sorting order among canvases (higher is drawn later, on top, and receives touches first).
//
// A root canvas (no canvas above it) sizes its own rectangle to the screen (or the camera's viewport) in
// canvas units, centred on its object's position; its transform stays free, so a screen can be moved in
// depth or scaled as a whole. A canvas inside another draws its subtree as a separate list with its own
// sorting order (pop-ups use it) and shares the root's mapping to pixels.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sb {

class Camera;
class UiRect;

enum class CanvasRenderMode { ScreenOverlay, CameraSpace };
enum class CanvasScaleMode {
    ConstantScale,        // ScaleFactor() is the constant set with SetScaleFactor
    ScaleWithScreenSize,  // fits the reference resolution (default 1080 x 1920, matched on width)
};

class Canvas final : public Component {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
    // Camera-space rendering with `camera` (a null camera falls back to the whole screen).
    void SetCameraSpace(Camera* camera);
    Camera* GetCamera() const { return camera_.Get(); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Distance of the canvas plane in front of its camera (camera space); kept above 0.
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance);

    // ---- scaling (root canvases; a nested canvas uses its root's) ----
    CanvasScaleMode ScaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 size);
    // 0: match the width, 1: the height, in between: a logarithmic blend.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = Clamp01(match); }
    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // Switches to a constant scale factor (kept above 0).
    void SetScaleFactor(float factor);

    // The canvas size in canvas units and the screen area it covers, in pixels.
    Vector2 CanvasSize() const;
    Rect PixelRect() const;

    bool IsRoot() const;
    Canvas& RootCanvas();
    const Canvas& RootCanvas() const;
    UiRect& GetRect() const;

    // World points of this canvas's tree to screen pixels, and back (z unchanged).
    Matrix4 WorldToScreen() const;
    Matrix4 ScreenToWorld() const;

    // Recomputes the scale factor and the root rectangle for a screen of that size; lays the tree out.
    void Refresh(int screenWidth, int screenHeight);

    std::string_view TypeName() const override { return "Canvas"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenOverlay;
    Ref<Camera> camera_;
    int sortingOrder_ = 0;
    float planeDistance_ = 100.0f;
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{kReferenceWidth, kReferenceHeight};
    float match_ = 0.0f;
    float constantScale_ = 1.0f;
    float scaleFactor_ = 1.0f;
    Rect pixelRect_{0, 0, kReferenceWidth, kReferenceHeight};
};

}  // namespace sb
