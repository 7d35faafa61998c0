// TEMPORARY, until the ball exists. No ball starts the music and the scroll at the start of the run
// (the main menu's start area starts it), so on the run's start event this stand-in starts the music
// and the scroll as the ball will; while the run goes on it switches the colour style as each
// footprint-marked platform reaches the ball, as the ball's landings will, and picks up each score
// ball as it reaches the ball, as the ball's collider will. Remove it with the ball.
#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sb {

class Platform;

class RunStartStandIn final : public Component {
public:
    std::string_view TypeName() const override { return "RunStartStandIn"; }

protected:
    void Start() override;
    void Update() override;

private:
    void OnLevelStart();

    void PickUpScoreBalls();

    bool running_ = false;
    Ref<Platform> next_;  // the platform the ball would reach next
};

}  // namespace sb
