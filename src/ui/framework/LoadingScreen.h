// The module's loading screen ("Loading"): a screen with nothing to wire and no data to take; its
// template carries the look (a dimmed backdrop and a spinner).
#pragma once
#include "ui/framework/AnimatedScreen.h"
#include "ui/framework/ModuleScreenKey.h"

namespace sb {

class LoadingScreen final : public AnimatedScreen {
public:
    std::string_view ScreenKey() const override { return ModuleScreenKey::Loading; }
    std::string_view TypeName() const override { return "LoadingScreen"; }

protected:
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override {}
    void DeinitializeButtons() override {}
};

}  // namespace sb
