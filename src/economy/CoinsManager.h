// The player's coin wallet: the balance, kept in the preferences store under "COINS" (100 on a fresh
// install), and the coins picked up during the current run (ClaimCoins), which the roulette multiplies.
// A scene singleton rebuilt from the store each time its scene loads, so coins added without saving
// during a run are gone after a reload.
//
// Stored values are the player's to edit: a balance stored as text is read when it is a whole number
// and otherwise replaced by the default (one log line either way, the text stays until the next save);
// a negative balance is kept (a cheat may take the wallet below zero). Sums are computed in 64 bits and
// capped to the 32-bit store with a log line, so no amount ever wraps around.
#pragma once
#include <cstdint>
#include <string_view>

#include "game/Singleton.h"
#include "platform/core/Event.h"

namespace sb {

class PreferencesStore;

class CoinsManager final : public Singleton<CoinsManager> {
public:
    // Preferences key of the balance.
    static constexpr std::string_view LABEL = "COINS";
    static constexpr int32_t kDefaultCoins = 100;

    // Raised with the new balance after every change.
    Event<int32_t> OnChangeAmount;

    int32_t CoinsAmount() const { return _coinsAmount; }
    // Coins added by AddCoins since the wallet's first frame: the current run's pick-ups.
    int32_t ClaimCoins() const { return _claimCoins; }

    // Adds to the balance and to ClaimCoins and announces the balance; does not save.
    void AddCoins(int32_t amount);
    // Adds to the balance, announces it and saves; ClaimCoins is unchanged. A negative amount takes
    // coins away, possibly below zero.
    void AddCoinsAndSave(int32_t amount);
    // Takes `amount` when the balance covers it: saves, announces and returns true. Otherwise (and for a
    // negative amount, which would add coins) nothing changes, nothing is raised, and it returns false.
    bool TryWithdraw(int32_t amount);
    // Stores the balance under "COINS" and writes the store to disk.
    void Save();

    std::string_view TypeName() const override { return "CoinsManager"; }

protected:
    void Awake() override;
    void Start() override;

private:
    PreferencesStore* Store() const;
    int32_t ReadStoredBalance() const;

    int32_t _coinsAmount = kDefaultCoins;
    int32_t _claimCoins = 0;
};

}  // namespace sb
