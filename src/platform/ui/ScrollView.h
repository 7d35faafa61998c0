// A scroll view: a content rectangle moved inside a viewport by dragging, horizontally and/or
// vertically. Released content keeps its velocity and slows down (inertia, a deceleration rate per
// second); content pulled beyond an edge stretches with growing resistance and springs back over the
// elasticity time (or is held at the edge when clamped). A subclass can step in where the view places
// its content (SetContentAnchoredPosition, called on every drag move and every frame the content is
// still moving) and at the start and end of a drag.
//
// Units are those of the content's parent (normally the viewport): positions, velocities in units per
// second. The view steps in LateUpdate with the unscaled frame time.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace sb {

class UiRect;

enum class ScrollMovement {
    Unrestricted,  // no edges
    Elastic,       // stretches beyond an edge and springs back
    Clamped,       // stops at the edges
};

class ScrollView : public Component, public DragHandler {
public:
    UiRect* Content() const { return content_.Get(); }
    void SetContent(UiRect* content) { content_ = Ref<UiRect>(content); }
    // The visible area (this object's own rectangle when none is set).
    UiRect* Viewport() const;
    void SetViewport(UiRect* viewport) { viewport_ = Ref<UiRect>(viewport); }

    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    ScrollMovement Movement() const { return movement_; }
    void SetMovement(ScrollMovement m) { movement_ = m; }
    // Seconds the spring takes to bring stretched content back (kept above 0).
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds);
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // Fraction of the velocity left after one second (0..1).
    float DecelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float rate);

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v);
    // Stops any inertia or spring-back where the content is now.
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    // How far the content must move (from where it is plus `delta`) to sit inside the viewport.
    Vector2 CalculateOffset(Vector2 delta) const;

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    // One step of inertia and elasticity (LateUpdate runs it with the unscaled frame time).
    void Step(float dt);

    std::string_view TypeName() const override { return "ScrollView"; }

protected:
    // Moves the content's anchored position (axes that do not scroll keep their value).
    virtual void SetContentAnchoredPosition(Vector2 position);
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min, max;
    };
    bool ViewAndContent(Bounds& view, Bounds& content) const;
    static float RubberDelta(float overStretch, float viewSize);

    Ref<UiRect> content_;
    Ref<UiRect> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    ScrollMovement movement_ = ScrollMovement::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pressScreen_;
    Vector2 contentStart_;
    Vector2 prevPosition_;
};

// Moves `current` toward `target` like a critically damped spring that takes about `smoothTime`
// seconds; `velocity` carries the speed between calls.
float SmoothApproach(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace sb
