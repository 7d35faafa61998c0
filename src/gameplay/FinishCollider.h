// The collider on the finish platform: the first touch switches it off (the finish counts once), bursts
// the finish effect a unit above it and tells the game manager the track is won.
#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace sb {

class FinishCollider final : public Component {
public:
    void OnTriggerEnter(const Contact&) override { Touched(); }
    void OnContactEnter(const Contact&) override { Touched(); }

    std::string_view TypeName() const override { return "FinishCollider"; }

private:
    void Touched();
};

}  // namespace sb
