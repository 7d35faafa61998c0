// The game's cheats: the panel's default entries, "Unlock all" opening every track of the catalogue
// and every skin, and an "Add Coins" field whose signed whole number (white space around it and a sign
// allowed) goes to the wallet with saving; a negative number takes coins away. Text that is no 32-bit
// whole number changes nothing and is logged.
#pragma once
#include <string>

#include "cheats/CheatContent.h"

namespace sb {

class CheatManager final : public CheatContent {
public:
    explicit CheatManager(World& world);

    // The "Add Coins" field's action.
    void AddCoins(const std::string& money);

protected:
    void OnUnlockAll() override;
};

}  // namespace sb
