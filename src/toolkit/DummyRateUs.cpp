/*
 * Answers a request for the rating prompt with one debug line.
 */
#include "toolkit/DummyRateUs.h"

#include "toolkit/TarnGamesLoger.h"

namespace sb {

void DummyRateUs::ShowRateUS() {
    TarnGamesLoger::DebugLog("Tried to show Rate us via dummy");
}

}  // namespace sb
