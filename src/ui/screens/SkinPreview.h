// A picture of the skin the ball shows: the worn skin at first, then every skin the skin manager
// announces (the shop's previews, the worn one again on close).
#pragma once
#include "platform/core/Component.h"

namespace sb {

class SkinPreview final : public Component {
public:
    std::string_view TypeName() const override { return "SkinPreview"; }

protected:
    void Start() override;
};

}  // namespace sb
