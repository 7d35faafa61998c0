/*
 * Works on a balance held in memory, read from the preferences store in Awake and copied back only
 * by Save. The store is looked up at each use, and without one the wallet still works but lasts no
 * longer than this object. Save writes the whole balance, so coins from an earlier AddCoins are
 * stored by the next call that saves, including a withdrawal.
 */
#include "economy/CoinsManager.h"

#include <string>
#include <variant>

#include "economy/CoinSum.h"
#include "economy/WholeNumber.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesService.h"

namespace sb {

void CoinsManager::Awake() {
    Singleton<CoinsManager>::Awake();
    _coinsAmount = ReadStoredBalance();
}

void CoinsManager::Start() {
    _claimCoins = 0;
}

PreferencesStore* CoinsManager::Store() const {
    auto* service = GetWorld().Service<PreferencesService>();
    return service ? &service->Store() : nullptr;
}

int32_t CoinsManager::ReadStoredBalance() const {
    const PreferencesStore* store = Store();
    if (!store) {
        Log::Warning("CoinsManager: no preferences store; the wallet starts from " +
                     std::to_string(kDefaultCoins) + " and is not kept");
        return kDefaultCoins;
    }
    const auto& values = store->Values();
    auto it = values.find(LABEL);
    // A missing key is the normal fresh install, so the default is used without a log line.
    if (it == values.end()) return kDefaultCoins;
    if (const auto* number = std::get_if<int32_t>(&it->second)) {
        if (*number < 0)
            Log::Warning("CoinsManager: the stored balance is negative (" + std::to_string(*number) +
                         "); it is kept as it is");
        return *number;
    }
    const std::string& text = std::get<std::string>(it->second);
    WholeNumberParse parsed = ParseWholeNumber(text);
    if (parsed.value) {
        Log::Warning("CoinsManager: \"COINS\" holds the text " + Log::Quote(text) + "; read as " +
                     std::to_string(*parsed.value) + " coins");
        return *parsed.value;
    }
    Log::Warning("CoinsManager: \"COINS\" holds the text " + Log::Quote(text) + " (" + parsed.error +
                 "); the wallet starts from " + std::to_string(kDefaultCoins) +
                 " and the text stays stored until the wallet is saved");
    return kDefaultCoins;
}

// The two sums are capped separately: at a balance of 2147483600, adding 100 stops the balance at
// 2147483647 while the run's coins still grow by 100. Both are updated before the event, so a
// listener sees them in step.
void CoinsManager::AddCoins(int32_t amount) {
    _coinsAmount = CappedCoinSum(_coinsAmount, amount, "CoinsManager balance");
    _claimCoins = CappedCoinSum(_claimCoins, amount, "CoinsManager coins of this run");
    OnChangeAmount.Raise(_coinsAmount);
}

void CoinsManager::AddCoinsAndSave(int32_t amount) {
    _coinsAmount = CappedCoinSum(_coinsAmount, amount, "CoinsManager balance");
    // Listeners run before the save, so a balance change made by one of them is stored too.
    OnChangeAmount.Raise(_coinsAmount);
    Save();
}

bool CoinsManager::TryWithdraw(int32_t amount) {
    if (amount < 0) {
        Log::Error("CoinsManager: refused to withdraw a negative amount (" + std::to_string(amount) + ")");
        return false;
    }
    // With 100 coins, withdrawing 100 leaves 0 and 101 is refused. A balance below zero refuses
    // even an amount of 0.
    if (_coinsAmount < amount) return false;
    _coinsAmount -= amount;  // amount is within [0, balance]: no overflow
    Save();
    // Raised after saving, so a listener that reads the store finds the new balance there.
    OnChangeAmount.Raise(_coinsAmount);
    return true;
}

void CoinsManager::Save() {
    PreferencesStore* store = Store();
    if (!store) return;
    store->SetInt(LABEL, _coinsAmount);
    store->Save();
}

}  // namespace sb
