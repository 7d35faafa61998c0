/*
 * Animates a colour or the main texture offset of a material through tracks that the world's tween
 * engine drives. The public overloads pass their owner and its world to one shared function per
 * property, which deals with a null material and hands the engine a track. A track takes its start
 * value from the material in Begin, unless MakeFrom has already fixed it, and Apply then writes a
 * blend of start and end back to the shared material.
 */
#include "platform/render/MaterialTweens.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sb::tweens {
namespace {

// Holds the material (shared) and the colour's slot, so a running tween does no name lookups.
class MaterialColorTrack final : public TweenTrack {
public:
    MaterialColorTrack(MaterialPtr m, int slot, Color end)
        : material_(std::move(m)), slot_(slot), end_(end) {}
    void Begin() override {
        // A start fixed by MakeFrom is kept, since something else may have written to the shared
        // material in the meantime.
        if (!fixedStart_) start_ = material_->ColorAt(slot_);
    }
    void Apply(float p) override { material_->SetColorAt(slot_, TweenTraits<Color>::Lerp(start_, end_, p)); }
    // Measured from start_, so it means something only after Begin or MakeFrom has set that value.
    float Distance() const override { return TweenTraits<Color>::Distance(start_, end_); }
    // Turns the tween round to run from the given value to the one the material has now. For a
    // channel at 0.2 with end 0.8, start becomes 0.8 and end 0.2, and the material jumps to 0.8
    // here rather than at the first Apply.
    bool MakeFrom() override {
        const Color current = material_->ColorAt(slot_);
        start_ = end_;
        end_ = current;
        material_->SetColorAt(slot_, start_);
        fixedStart_ = true;
        return true;
    }

private:
    MaterialPtr material_;
    int slot_;
    Color start_;
    Color end_;
    bool fixedStart_ = false;
};

class TextureOffsetTrack final : public TweenTrack {
public:
    TextureOffsetTrack(MaterialPtr m, Vector2 end) : material_(std::move(m)), end_(end) {}
    void Begin() override {
        if (!fixedStart_) start_ = material_->MainTextureOffset();
    }
    void Apply(float p) override {
        material_->SetMainTextureOffset(TweenTraits<Vector2>::Lerp(start_, end_, p));
    }
    float Distance() const override { return TweenTraits<Vector2>::Distance(start_, end_); }
    bool MakeFrom() override {
        const Vector2 current = material_->MainTextureOffset();
        start_ = end_;
        end_ = current;
        material_->SetMainTextureOffset(start_);
        fixedStart_ = true;
        return true;
    }

private:
    MaterialPtr material_;
    Vector2 start_;
    Vector2 end_;
    bool fixedStart_ = false;
};

Tween& ColorToIn(World& world, const Object& owner, const MaterialPtr& m, std::string_view name, Color end,
                 float duration) {
    TweenEngine& engine = TweenEngine::Install(world);
    if (!m) {
        Log::Warning("Colour tween of '" + std::string(name) + "' without a material: nothing to tween");
        // A reference must be returned even with nothing to animate, so an empty call with the
        // same owner and duration gives the caller a real tween.
        return engine.DelayedCall(owner, duration, [] {});
    }
    if (!m->HasColor(name))
        Log::Warning("Material '" + m->Name() + "' has no colour '" + std::string(name) +
                     "'; the tween adds it, starting from clear black");
    // Resolved after the missing colour is added, so the slot is never -1; ColorAt and SetColorAt
    // index with it unchecked.
    const int slot = m->EnsureColorSlot(name);
    return engine.Drive<MaterialColorTrack>(owner, duration, m, slot, end);
}

Tween& OffsetToIn(World& world, const Object& owner, const MaterialPtr& m, Vector2 end, float duration) {
    TweenEngine& engine = TweenEngine::Install(world);
    if (!m) {
        Log::Warning("Texture offset tween without a material: nothing to tween");
        return engine.DelayedCall(owner, duration, [] {});
    }
    return engine.Drive<TextureOffsetTrack>(owner, duration, m, end);
}

}  // namespace

Tween& ColorTo(Component& owner, const MaterialPtr& m, std::string_view name, Color end, float duration) {
    return ColorToIn(owner.GetWorld(), owner, m, name, end, duration);
}
Tween& ColorTo(GameObject& owner, const MaterialPtr& m, std::string_view name, Color end, float duration) {
    return ColorToIn(owner.GetWorld(), owner, m, name, end, duration);
}
Tween& TextureOffsetTo(Component& owner, const MaterialPtr& m, Vector2 end, float duration) {
    return OffsetToIn(owner.GetWorld(), owner, m, end, duration);
}
Tween& TextureOffsetTo(GameObject& owner, const MaterialPtr& m, Vector2 end, float duration) {
    return OffsetToIn(owner.GetWorld(), owner, m, end, duration);
}

}  // namespace sb::tweens
