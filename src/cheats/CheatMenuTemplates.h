// The cheat panel's templates, built in code in the game's visual language: the panel (a draggable round
// open button; a dimmed screen with a rounded card holding a title, a close button and a scrolling list
// of widgets), the six widget templates and the event-system template. Only a developer build of the
// program registers them as the resource "CheatMenuCanvas".
#pragma once
#include <memory>

#include "cheats/WidgetsContainer.h"
#include "platform/core/Template.h"

namespace sb {

class AssetDatabase;

std::shared_ptr<const WidgetsContainer> MakeCheatWidgetTemplates();
TemplatePtr MakeCheatEventSystemTemplate();
// The panel over `widgets` (and the event-system template); it is kept across scene loads.
TemplatePtr MakeCheatMenuTemplate(std::shared_ptr<const WidgetsContainer> widgets, TemplatePtr eventSystem);

// Registers the panel template at "CheatMenuCanvas" in `resources`.
void RegisterCheatMenuResource(AssetDatabase& resources);

}  // namespace sb
