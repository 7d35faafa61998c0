// The UI module's own screen templates: the message dialog (a dimmed backdrop that catches stray
// touches, a rounded panel with a title, a message and an OK button) and the loading screen (a dimmed
// backdrop, a spinning ring and a caption), registered under the names the screen catalogue uses.
#pragma once
#include <string_view>

#include "platform/core/Template.h"

namespace sb {

class ScreenTemplateRegistry;

struct ModuleScreenTemplates {
    static constexpr std::string_view kDialog = "Screens/Dialog";
    static constexpr std::string_view kLoading = "Screens/Loading";
};

TemplatePtr MakeDialogScreenTemplate();
TemplatePtr MakeLoadingScreenTemplate();
// Registers both under their names.
void RegisterModuleScreens(ScreenTemplateRegistry& registry);

}  // namespace sb
