// The decor beside the lane: _count objects floating at either side of the track (alternating right
// and left, 2.4 units out, jittered), 1.3 to 2.2 units up and _zOffset apart, riding on the level root.
// Every 0.2 s (from 2 s after the first frame) the first one is checked: once it is 4 units behind
// the ball it moves to _zOffset beyond the last, on the side opposite to the last placed one. Shapes,
// scales and materials are chosen at creation (one material copy per texture offset) and never change.
#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"

namespace sb {

class LevelMovement;

class DecorPool final : public Component {
public:
    static constexpr float kSide = 2.4f;
    static constexpr float kJitter = 0.5f;
    static constexpr float kMinHeight = 1.3f;
    static constexpr float kMaxHeight = 2.2f;
    static constexpr float kStartZ = 2.0f;
    static constexpr float kRecycleZ = -4.0f;
    static constexpr float kFirstCheck = 2.0f;
    static constexpr float kCheckInterval = 0.2f;

    // ---- scene configuration ----
    float _zOffset = 7;
    int _count = 0;
    Ref<LevelMovement> _levelMovement;
    MaterialPtr _sourceMaterial;
    std::vector<TemplatePtr> _prefab;
    std::vector<Vector2> _materialOffsets;

    // The decor objects in track order.
    const std::vector<Ref<Transform>>& Objects() const { return _list; }
    const std::vector<MaterialPtr>& Materials() const { return _materials; }
    float Interval() const { return _interval; }

    std::string_view TypeName() const override { return "DecorPool"; }

protected:
    void Start() override;

private:
    void Init();
    void CheckPool();
    void Slide();
    Vector3 RandomPosition(float x, float z);

    std::vector<MaterialPtr> _materials;
    float _interval = 0;
    std::vector<Ref<Transform>> _list;
    float side = -2;
};

}  // namespace sb
