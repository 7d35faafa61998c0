// Fits a rectangle to the device's safe area (the part of the screen clear of notches and rounded
// corners): at creation its anchors are set to the safe area as fractions of the screen size, so its
// children stay inside it. Applies to its own rectangle unless another one is given.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sb {

class UiRect;

class SafeArea final : public Component {
public:
    // The rectangle to fit (configured on the template; its own when unset).
    void SetTarget(UiRect* rect);
    // Fits the rectangle to the current safe area now (creation does it once).
    void Apply();

    std::string_view TypeName() const override { return "SafeArea"; }

protected:
    void Awake() override { Apply(); }

private:
    Ref<UiRect> _safeArea;
};

}  // namespace sb
