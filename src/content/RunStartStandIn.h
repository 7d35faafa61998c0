// TEMPORARY, until the ball and the main menu exist. Nothing taps the menu's start area yet and no
// ball starts the music and the scroll at the start of the run, so this stand-in starts the run
// (GameManager::LevelStart) 1 s after the level scene is up and, on the run's start event, starts the
// music and the scroll as the ball will; while the run goes on it switches the colour style as each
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
    static constexpr float kStartDelay = 1.0f;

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
