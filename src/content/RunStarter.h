// Starts the run from the level scene while the game has no main menu to do it: a tap anywhere
// (a touch beginning) calls GameManager::LevelStart; on the virtual clock (headless runs, tests) the
// run starts by itself 1 s after the scene is up instead, and taps (on the screens under test) do not. The
// level scene adds it only while no "Screens/MainMenu" template is registered; once the menu exists, the
// menu's tap starts the run. It removes itself once the run has started.
#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace sb {

class RunStarter final : public Component {
public:
    static constexpr float kHeadlessStartDelay = 1.0f;
    static constexpr std::string_view kMenuTemplate = "Screens/MainMenu";

    bool _startByItself = false;  // start after kHeadlessStartDelay, not on a tap

    std::string_view TypeName() const override { return "RunStarter"; }

protected:
    void Start() override;
    void Update() override;

private:
    void StartRun();
    bool started_ = false;
};

}  // namespace sb
