/*
 * Turns the panel's input into changes of the wallet, the tracks and the skins. The wallet, levels
 * and skins are looked up at the moment of use, so a scene that lacks one gets a logged warning
 * instead of a change.
 */
#include "cheats/CheatManager.h"

#include <memory>

#include "cheats/CheatMenuInputField.h"
#include "economy/CoinsManager.h"
#include "economy/SkinManager.h"
#include "economy/WholeNumber.h"
#include "levels/LevelsSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"

namespace sb {

// The base constructor has already added its records, so this field lands under the "Project"
// separator.
CheatManager::CheatManager(World& world) : CheatContent(world) {
    AddWidget(std::make_shared<CheatMenuInputField::Data>([this](const std::string& text) { AddCoins(text); },
                                                          "Add Coins", TextContentType::Standard));
}

void CheatManager::AddCoins(const std::string& money) {
    WholeNumberParse parsed = ParseWholeNumber(money);
    // Parsing comes before the wallet lookup, so bad text is reported as such even in a scene
    // without a wallet.
    if (!parsed.value) {
        Log::Warning("CheatManager: \"" + money + "\" is not a coin amount (" + parsed.error +
                     "); nothing added");
        return;
    }
    CoinsManager* wallet = CoinsManager::Instance();
    if (!wallet) {
        Log::Warning("CheatManager: no coin wallet in this scene; nothing added");
        return;
    }
    wallet->AddCoinsAndSave(*parsed.value);
}

void CheatManager::OnUnlockAll() {
    World& world = GetWorld();
    auto* prefs = world.Service<PreferencesService>();
    if (LevelsSystem* levels = LevelsSystem::Instance(); levels && prefs) {
        // A stored value above 0 counts as open and is left alone; a track with no entry reads as
        // 0 and is unlocked.
        for (const LevelDatasetPtr& track : levels->LevelDatasets())
            if (track && prefs->Store().GetInt(track->GUID, 0) <= 0) track->Unlock(prefs->Store());
        levels->UpdateClosedRef();
    } else {
        Log::Warning("CheatManager: no levels system; tracks stay as they are");
    }
    // Independent of the tracks above: skins are opened even when those were skipped.
    if (SkinManager* skins = SkinManager::Instance()) {
        for (const SkinSettingsPtr& skin : skins->AllSkinSettings())
            if (!skin->IsOpen(world)) skin->Open(world);
    } else {
        Log::Warning("CheatManager: no skin manager in this scene; skins stay as they are");
    }
}

}  // namespace sb
