// The ball skins of the game: the main collection (configured on the scene, in collection order), the
// skin in use (its name stored under "CURRENT_SKIN"; the collection's first on a fresh install), and the
// change notification for whoever draws the ball. A scene singleton rebuilt from the store each time its
// scene loads: at creation it reads the skin in use, maps the skins by name and restores the progress
// counters of skins paid in adverts.
//
// A stored skin name that is not in the collection (a removed skin, an edited store) wears the first
// skin without storing anything. A name given to SetUsedSkin that is not in the collection is refused,
// so CurrentSkin always names a skin of the collection while it has any.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/SkinSettings.h"
#include "game/Singleton.h"
#include "platform/core/Event.h"

namespace sb {

using SkinSettingsPtr = std::shared_ptr<const SkinSettings>;

class SkinManager final : public Singleton<SkinManager> {
public:
    static constexpr std::string_view kCurrentSkinKey = "CURRENT_SKIN";

    // Raised with the skin to draw: the worn one (UpdateCurrentSkin) or a preview (ChangeSkin).
    Event<SkinSettingsPtr> OnChangeSkin;

    // Scene configuration, before creation: the main collection's skins in collection order (nullptr
    // entries are dropped). See LoadSkinCollection.
    void SetSkins(std::vector<SkinSettingsPtr> skins);

    const std::vector<SkinSettingsPtr>& AllSkinSettings() const { return _mainSkins; }
    // The skin in use; nullptr only when the collection has no skin.
    SkinSettingsPtr CurrentSkin() const;
    const std::string& CurrentSkinName() const { return _currentSkinName; }
    // The skin of that name in the collection, or nullptr.
    SkinSettingsPtr Find(std::string_view skinName) const;

    // Wears the skin of that name: stores it under "CURRENT_SKIN" and saves. Raises nothing.
    void SetUsedSkin(std::string_view skinName);
    // Announces the worn skin through OnChangeSkin.
    void UpdateCurrentSkin();
    // Announces `skin` as a preview; nothing is stored.
    void ChangeSkin(const SkinSettingsPtr& skin);

    // The first skin in collection order won by progress and not yet open, or nullptr.
    SkinSettingsPtr GetWinSkin() const;

    std::string_view TypeName() const override { return "SkinManager"; }

protected:
    void Awake() override;

private:
    PreferencesStore* Store() const;

    std::vector<SkinSettingsPtr> _mainSkins;
    std::map<std::string, SkinSettingsPtr, std::less<>> _skinsMap;
    std::string _currentSkinName;
};

}  // namespace sb
