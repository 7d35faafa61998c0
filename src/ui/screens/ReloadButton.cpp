/*
 * Hooks the button on its own object to a reload of whichever scene is active at the click;
 * without a button it only logs a warning.
 */
#include "ui/screens/ReloadButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace sb {

void ReloadButton::Start() {
    if (Button* button = Owner().Find<Button>())
        button->OnClick().Add(*this, [this] { Reload(); });
    else
        Log::Warning("ReloadButton: no button on " + Owner().Name());
}

void ReloadButton::Reload() {
    World& world = GetWorld();
    world.LoadScene(world.ActiveSceneIndex());
}

}  // namespace sb
