#include "economy/SkinManager.h"

#include "platform/prefs/PreferencesService.h"

namespace sb {

SkinSettingsPtr SkinManager::GetWinSkin() const {
    const auto* service = GetWorld().Service<PreferencesService>();
    for (const SkinSettingsPtr& skin : skins_) {
        if (!skin || skin->PlaceClaim() != PlaceClaim::WinProgress) continue;
        const bool open =
            skin->IsOpenInAsset() || (service && service->Store().GetInt(skin->LABEL(), 0) > 99);
        if (!open) return skin;
    }
    return nullptr;
}

}  // namespace sb
