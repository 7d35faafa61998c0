// The fall trigger below the track: the ball dropping onto it after a miss ends in GameManager::Fall
// (a wing rescue or the lose screen).
#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace sb {

class TriggerLose final : public Component {
public:
    void OnTriggerEnter(const Contact&) override { Touched(); }
    void OnContactEnter(const Contact&) override { Touched(); }

    std::string_view TypeName() const override { return "TriggerLose"; }

private:
    void Touched();
};

}  // namespace sb
