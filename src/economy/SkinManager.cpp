/*
 * Keeps the skins twice, as a list for collection order and as a map for lookup by name, and
 * tracks the worn skin by name only. SetSkins has to come before Awake, which builds the map from
 * the list and settles the worn name; a later SetSkins would leave both as they were. Wearing and
 * announcing are separate: SetUsedSkin stores the choice, and UpdateCurrentSkin tells the
 * listeners.
 */
#include "economy/SkinManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/prefs/PreferencesService.h"

namespace sb {

void SkinManager::SetSkins(std::vector<SkinSettingsPtr> skins) {
    // Awake and GetWinSkin dereference the entries without a check, so nulls are dropped here.
    std::erase(skins, nullptr);
    _mainSkins = std::move(skins);
}

PreferencesStore* SkinManager::Store() const {
    auto* service = GetWorld().Service<PreferencesService>();
    return service ? &service->Store() : nullptr;
}

void SkinManager::Awake() {
    Singleton<SkinManager>::Awake();
    PreferencesStore* store = Store();
    if (_mainSkins.empty()) Log::Error("SkinManager: the skin collection has no skin; the ball wears none");
    const std::string firstName = _mainSkins.empty() ? std::string() : _mainSkins.front()->Name();
    _currentSkinName = store ? store->GetString(kCurrentSkinKey, firstName) : firstName;

    _skinsMap.clear();
    // If two skins share a name, the later one wins in the map, while the list keeps both.
    for (const SkinSettingsPtr& skin : _mainSkins)
        _skinsMap.insert_or_assign(skin->Name(), skin);

    // The stored name is left alone, so a skin that returns to the collection is worn again at the
    // next load.
    if (!_mainSkins.empty() && !_skinsMap.contains(_currentSkinName)) {
        Log::Info("SkinManager: the worn skin " + Log::Quote(_currentSkinName) +
                  " is not in the collection; wearing " + firstName);
        _currentSkinName = firstName;
    }

    // The store may be null here; RestoreCounter then leaves the counters as they are.
    for (const SkinSettingsPtr& skin : _mainSkins)
        skin->RestoreCounter(store);
}

SkinSettingsPtr SkinManager::Find(std::string_view skinName) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    auto it = _skinsMap.find(skinName);
    return it == _skinsMap.end() ? nullptr : it->second;
}

SkinSettingsPtr SkinManager::CurrentSkin() const {
    return Find(_currentSkinName);
}

void SkinManager::SetUsedSkin(std::string_view skinName) {
    if (!_skinsMap.contains(skinName)) {
        Log::Error("SkinManager: no skin named " + Log::Quote(skinName) + " in the collection; " +
                   _currentSkinName + " stays worn");
        return;
    }
    _currentSkinName = skinName;
    if (PreferencesStore* store = Store()) {
        store->SetString(kCurrentSkinKey, _currentSkinName);
        store->Save();
    }
}

void SkinManager::UpdateCurrentSkin() {
    SkinSettingsPtr skin = CurrentSkin();
    if (!skin) {
        Log::Warning("SkinManager: no skin to announce");
        return;
    }
    OnChangeSkin.Raise(skin);
}

void SkinManager::ChangeSkin(const SkinSettingsPtr& skin) {
    if (!skin) {
        Log::Warning("SkinManager: no skin to preview");
        return;
    }
    // The worn name is untouched, so UpdateCurrentSkin can end a preview by announcing the worn
    // skin again.
    OnChangeSkin.Raise(skin);
}

SkinSettingsPtr SkinManager::GetWinSkin() const {
    const PreferencesStore* store = Store();
    // Without a store, a skin counts as open only through its asset flag or its in-memory flag.
    for (const SkinSettingsPtr& skin : _mainSkins)
        if (skin->PlaceClaim() == PlaceClaim::WinProgress && !skin->IsOpen(store)) return skin;
    return nullptr;
}

}  // namespace sb
