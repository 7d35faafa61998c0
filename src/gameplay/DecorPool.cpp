/*
 * Builds a fixed set of decor objects once and then reuses them for an endless track. Init spawns
 * them under the level root in track order, and a repeating check looks at the front of the list.
 * When that object has fallen behind, Slide moves it past the last one and to the back of the
 * list, so list order has to match track order.
 */
#include "gameplay/DecorPool.h"

#include <algorithm>

#include "gameplay/LevelMovement.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace sb {

void DecorPool::Start() {
    // A negative count becomes 0 here; cast directly to size_t it would ask for an enormous
    // reservation.
    _list.reserve(static_cast<size_t>(std::max(_count, 0)));
    const LevelMovement* movement = _levelMovement.Get();
    _interval = _zOffset * (movement ? movement->Speed : 0.0f);
    Init();
    // A capture of one pointer: the repeated call is copied each time it runs, and this copy stays
    // within std::function's own storage.
    InvokeRepeating([this] { CheckPool(); }, kFirstCheck, kCheckInterval);
}

Vector3 DecorPool::RandomPosition(float x, float z) {
    Random& random = GetWorld().GetRandom();
    const float jitter = random.RangeFloat(-kJitter, kJitter);
    return {x + jitter, random.RangeFloat(kMinHeight, kMaxHeight), z};
}

void DecorPool::Init() {
    _materials.clear();
    _materials.reserve(_materialOffsets.size());
    for (Vector2 offset : _materialOffsets) {
        // Each offset gets its own material, so setting it does not alter the shared source.
        MaterialPtr m = _sourceMaterial ? _sourceMaterial->Copy() : Material::Create("Decor");
        m->SetMainTextureOffset(offset);
        _materials.push_back(std::move(m));
    }
    LevelMovement* movement = _levelMovement.Get();
    if (!movement || _prefab.empty()) return;
    Random& random = GetWorld().GetRandom();
    for (int j = 0; j < _count; ++j) {
        // The side is kept in the member so that the first Slide continues the alternation: with 4
        // objects the last one is at -2.4, and the next goes to +2.4.
        side = j % 2 == 0 ? kSide : -kSide;
        const TemplatePtr& prefab =
            _prefab[static_cast<size_t>(random.RangeInt(0, static_cast<int>(_prefab.size())))];
        if (!prefab) continue;
        GameObject& object = GetWorld().Spawn(*prefab, &movement->GetTransform());
        Transform& t = object.GetTransform();
        // With _zOffset 7 the objects start at z 2, 9, 16 and so on.
        t.SetPosition(RandomPosition(side, _zOffset * static_cast<float>(j) + kStartZ));
        const float x = t.LocalScale().x;
        // One random factor for all three axes keeps the shape's proportions; a prefab scale of 1
        // gives 0.9 to 1.2.
        const float s = random.RangeFloat(x - 0.1f, x + 0.2f);
        t.SetLocalScale({s, s, s});
        if (!_materials.empty())
            if (auto* renderer = object.FindInChildren<Renderer>(true))
                renderer->SetMaterial(
                    _materials[static_cast<size_t>(random.RangeInt(0, static_cast<int>(_materials.size())))]);
        _list.push_back(Ref<Transform>(&t));
    }
}

void DecorPool::CheckPool() {
    if (_list.empty()) return;
    const Transform* first = _list.front().Get();
    // A destroyed front object also leads to Slide, which drops it from the list.
    if (!first || first->Position().z < kRecycleZ) Slide();
}

void DecorPool::Slide() {
    // A decor object destroyed by someone else simply leaves the pool.
    while (!_list.empty() && !_list.front().Get())
        _list.erase(_list.begin());
    // A single object has no other to be placed behind.
    if (_list.size() < 2) return;
    side = -side;
    Transform& first = *_list.front().Get();
    const Transform* last = _list.back().Get();
    const float lastZ = last ? last->Position().z : first.Position().z;
    // Measured from where the last object is now, since the level root moves: with the last at z
    // 9.9 and an offset of 7, the new z is 16.9.
    first.SetPosition(RandomPosition(side, lastZ + _zOffset));
    // The moved object is now the farthest, so it goes to the back and the next one becomes the
    // front to check.
    std::rotate(_list.begin(), _list.begin() + 1, _list.end());
}

}  // namespace sb
