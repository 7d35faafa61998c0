// The pause screen ("PauseScreen"), shown by the game manager's SetPause(true): resume (the game
// manager's SetPause(false), which hides this screen) or restart (the loader scene 0.2 s after the
// press, on real time, so it happens while the game is paused). The pending restart is owned by the
// game manager, not by this screen, so a resume pressed in those 0.2 s cannot swallow it; a second
// press does not restart twice.
#pragma once
#include "platform/core/Ref.h"
#include "ui/framework/AnimatedScreen.h"
#include "ui/screens/MainAction.h"

namespace sb {

class Button;

class PauseScreen final : public AnimatedScreen, public MainAction {
public:
    static constexpr std::string_view kKey = "PauseScreen";
    static constexpr float kReloadDelay = 0.2f;

    void SetButtons(Button* continueButton, Button* reloadButton);

    std::string_view ScreenKey() const override { return kKey; }
    std::string_view TypeName() const override { return "PauseScreen"; }

    void Continue();
    void Reload();
    bool PressMainAction() override;

    Button* ContinueButton() const { return continueButton_.Get(); }
    Button* ReloadButton() const { return reloadButton_.Get(); }

protected:
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override {}

private:
    Ref<Button> continueButton_;
    Ref<Button> reloadButton_;
    bool wired_ = false;
    bool reloading_ = false;
};

}  // namespace sb
