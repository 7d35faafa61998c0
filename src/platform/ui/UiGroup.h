// Group settings for a UI subtree: an alpha that multiplies into everything drawn below it, whether the
// controls below are interactable, and whether the graphics below catch touches at all. Nested groups
// multiply (alpha) and combine with "and" (the two flags) down the hierarchy, unless a group ignores the
// groups above it.
#pragma once
#include "platform/core/Component.h"

namespace sb {

class GameObject;

class UiGroup final : public Component {
public:
    float Alpha() const { return alpha_; }
    // Clamped into [0, 1]; NaN is ignored.
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // When off, touches pass through every graphic below this group.
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // The combined settings of every enabled group on `object` and above it.
    struct Effective {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effective Combined(const GameObject& object);

    std::string_view TypeName() const override { return "UiGroup"; }

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace sb
