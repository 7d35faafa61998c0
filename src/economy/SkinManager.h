// MINIMAL STAND-IN for the skin manager, until the wallet and skins are built (current skin, buying,
// opening, the change notification): a scene singleton holding the main skin collection, in
// collection order, that answers GetWinSkin. Its public names are those of the full manager.
#pragma once
#include <memory>
#include <vector>

#include "economy/SkinSettings.h"
#include "game/Singleton.h"

namespace sb {

using SkinSettingsPtr = std::shared_ptr<const SkinSettings>;

class SkinManager final : public Singleton<SkinManager> {
public:
    // Scene configuration: the main collection's skins in collection order (nullptr entries skipped).
    void SetSkins(std::vector<SkinSettingsPtr> skins) { skins_ = std::move(skins); }
    const std::vector<SkinSettingsPtr>& Skins() const { return skins_; }

    // The first skin of the collection that is won by progress and not yet open, or nullptr. Open: the
    // asset's own flag, or the skin's counter (its LABEL key) above 99.
    SkinSettingsPtr GetWinSkin() const;

    std::string_view TypeName() const override { return "SkinManager"; }

protected:
    void Awake() override { Singleton<SkinManager>::Awake(); }

private:
    std::vector<SkinSettingsPtr> skins_;
};

}  // namespace sb
