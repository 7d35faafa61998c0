// The screen templates of a world by template name. The screen catalogue (ViewsStorage) names each
// screen by the name of the template that builds it ("Screens/Dialog"); templates are built in code, so
// the layers that make screens register their builders here under those names. The module's own
// "Dialog" and "Loading" templates are registered when the registry is installed; registering a name
// again replaces its template. A world service (Of(world)).
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Template.h"
#include "platform/core/World.h"

namespace sb {

class ScreenTemplateRegistry final : public EngineService {
public:
    // The world's registry, installed (with the module's own screens) on first use.
    static ScreenTemplateRegistry& Of(World& world);

    void Register(std::string name, TemplatePtr screenTemplate);
    // Registers a template built by `builder`, named `name`.
    void Register(std::string name, Template::Builder builder);
    // The template registered under `name`, or nullptr.
    TemplatePtr Find(std::string_view name) const;
    size_t Count() const { return templates_.size(); }

private:
    std::map<std::string, TemplatePtr, std::less<>> templates_;
};

}  // namespace sb
