// The game's bridge to the toolkit's analytics: a level-scene component that, from its first frame,
// reports every level start and level finish of the game manager to the analytics manager and keeps
// the running level number under "LEVEL_NUM_" (1 at first; one more after every won level, across
// launches). The cycle number is always 1 and the level position equals the level number.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"

namespace sb {

class SDKEvents final : public Component {
public:
    static constexpr std::string_view kLevelNumberKey = "LEVEL_NUM_";

    std::string_view TypeName() const override { return "SDKEvents"; }

protected:
    void Start() override;

private:
    void OnStartLevel();
    void OnEndLevel();
    std::int32_t _levelNumber() const;
};

}  // namespace sb
