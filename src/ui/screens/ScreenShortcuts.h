// The desktop keyboard over the game's screens: Escape (or Back) pauses the run when the HUD's pause
// button is there to press and resumes it from the pause screen; Space or Enter presses the main action
// (MainAction) of the top-most screen shown: start the run from the main menu, continue from the lose,
// win or pause screen. Nothing happens while a screen animates (the UI's input is blocked), while an
// advert covers the game, or when the top-most screen has no main action (the shop over the menu, the
// HUD during the run). One per level scene.
#pragma once
#include "platform/core/Component.h"

namespace sb {

class ScreenShortcuts final : public Component {
public:
    std::string_view TypeName() const override { return "ScreenShortcuts"; }

protected:
    void Update() override;

private:
    void TogglePause();
    void PressMainAction();
};

}  // namespace sb
