/*
 * Builds the starting list of widget records and carries out the progress wipe. Each record holds
 * a callback bound to this object, so tapping a widget leads back here or raises an alpha event
 * for the panel. The callbacks keep a bare pointer, so they must not run once the content is gone.
 */
#include "cheats/CheatContent.h"

#include "cheats/CheatMenuButton.h"
#include "cheats/CheatMenuSeparator.h"
#include "cheats/CheatMenuSlider.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"

namespace sb {

CheatContent::CheatContent(World& world) : world_(&world) {
    AddWidget(std::make_shared<CheatMenuSeparator::Data>("Default"));
    // The lambda puts the virtual call off until the tap, when the derived class that implements
    // it exists.
    AddWidget(std::make_shared<CheatMenuButton::Data>([this] { OnUnlockAll(); }, "Unlock all"));
    AddWidget(std::make_shared<CheatMenuButton::Data>([this] { ClearProgress(); }, "Clear progress"));
    AddWidget(std::make_shared<CheatMenuSlider::Data>(
        [this](float v) { OnShouldSetOpenButtonAlpha.Raise(v); }, "Alpha cheat button", 0.0f, 1.0f, 1.0f));
    AddWidget(std::make_shared<CheatMenuSlider::Data>(
        [this](float v) { OnShouldSetCheatPanelAlpha.Raise(v); }, "Alpha cheat menu", 0.0f, 1.0f, 1.0f));
    AddWidget(std::make_shared<CheatMenuSeparator::Data>("Project"));
}

void CheatContent::AddWidget(WidgetDataPtr widgetData) {
    data.push_back(std::move(widgetData));
}

void CheatContent::ClearProgress() {
    if (auto* prefs = world_->Service<PreferencesService>()) {
        prefs->Store().DeleteAll();
        prefs->Store().Save();
    } else {
        Log::Warning("[Module.CheatMenu] No preferences store to clear");
    }
    // Runs with or without a store, after any save.
    world_->RequestQuit();
}

}  // namespace sb
