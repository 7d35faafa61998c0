// The main menu's full-screen start area: a press on it wears the current skin (the skin manager's
// UpdateCurrentSkin) and starts the run (GameManager::LevelStart, which hides the menus).
#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace sb {

class TapRect final : public Component, public PointerDownHandler {
public:
    void OnPointerDown(const PointerEvent& e) override;
    // What a press does (also the keyboard's start).
    void StartRun();

    std::string_view TypeName() const override { return "TapRect"; }
};

}  // namespace sb
