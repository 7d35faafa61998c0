// Builds every event name of the toolkit's event bus from the enumerations, so raisers and listeners
// never spell a name by hand: GetName(GameLoopEnum::Win) is "Win", GetName(AdTypes::Interstitial,
// AdActionsEnum::Hiden) is "InterstitialHiden" (type and action, no separator).
#pragma once
#include <string>

#include "toolkit/AdActionsEnum.h"
#include "toolkit/AdTypes.h"
#include "toolkit/GameLoopEnum.h"

namespace sb {

class AdEventsNameCreator {
public:
    static std::string GetName(GameLoopEnum gameLoopAction);
    static std::string GetName(AdTypes adType, AdActionsEnum action);
};

}  // namespace sb
