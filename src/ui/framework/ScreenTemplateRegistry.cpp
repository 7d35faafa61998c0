/*
 * Keeps a world's screen templates in a map from name to template, filled with the module's own
 * screens on first access and extended by other layers through Register.
 */
#include "ui/framework/ScreenTemplateRegistry.h"

#include "platform/assets/AssetRef.h"
#include "ui/framework/ModuleScreenTemplates.h"

namespace sb {

ScreenTemplateRegistry& ScreenTemplateRegistry::Of(World& world) {
    if (auto* r = world.Service<ScreenTemplateRegistry>()) return *r;
    auto& registry = world.InstallService(std::make_unique<ScreenTemplateRegistry>());
    // Runs just once per registry, right after installation, so a later registration under the
    // same name replaces a module screen.
    RegisterModuleScreens(registry);
    return registry;
}

void ScreenTemplateRegistry::Register(std::string name, TemplatePtr screenTemplate) {
    templates_.insert_or_assign(std::move(name), std::move(screenTemplate));
}

void ScreenTemplateRegistry::Register(std::string name, Template::Builder builder) {
    // Copies are named after the screen ("Screens/Dialog" -> "Dialog").
    TemplatePtr t = MakeTemplate(std::string(AssetRef::NameOf(name)), std::move(builder));
    // The name is moved away here, so the template's short name has to be taken from it first.
    Register(std::move(name), std::move(t));
}

TemplatePtr ScreenTemplateRegistry::Find(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
}

}  // namespace sb
