// A coin on the finish platform: the ball touching it gives a short vibration (when the player's
// switch is on), plays the coin sound, adds 6 coins to the wallet (counted among the run's pick-ups,
// not saved yet), bursts the coin sparkle on it and hides it (its renderer and collider are switched
// off; the object stays).
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"

namespace sb {

class Coin final : public Component {
public:
    static constexpr int32_t kCoinsPerPickUp = 6;

    void OnTriggerEnter(const Contact&) override { Collect(); }
    void OnContactEnter(const Contact&) override { Collect(); }

    std::string_view TypeName() const override { return "Coin"; }

private:
    void Collect();
};

}  // namespace sb
