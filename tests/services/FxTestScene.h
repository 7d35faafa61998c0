// An effect service set up in code for the tests: one template per effect kind (named after the
// kind), pre-fill counts per kind, and the service on its own object.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "services/FXManager.h"
#include "services/ServicesTestWorld.h"

namespace sb::test {

struct FxTestScene : ServicesTestWorld {
    // `counts`: copies pooled at start, per kind in FxEnum order. `templates` replaces the default
    // template of a kind when not null.
    explicit FxTestScene(std::array<int, 4> counts = {1, 2, 1, 1},
                         std::array<TemplatePtr, 4> templates = {}) {
        auto settings = std::make_shared<FxSettings>();
        std::vector<TemplatePtr> prefabs;
        for (size_t i = 0; i < 4; ++i) {
            const std::string name(FXManager::PoolKey(static_cast<FxEnum>(i)));
            prefabs.push_back(templates[i] ? templates[i] : TestEffect(name));
            settings->fxDatas.push_back({AssetRef("Templates/Fx/" + name), counts[i]});
        }
        World::BuildScope scope(world);
        GameObject& go = world.CreateObject("Services");
        fx = &go.Add<FXManager>();
        fx->SetSettings(std::move(settings), std::move(prefabs));
    }
    FXManager* fx = nullptr;  // the world's; valid while the test runs and the object lives
};

}  // namespace sb::test
