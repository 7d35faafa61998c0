/*
 * Start ties this component to the game manager's level events, and the two handlers turn those
 * events into analytics calls. They share the stored level number, which a start only reads and a
 * finish moves on.
 */
#include "toolkit/SDKEvents.h"

#include <limits>

#include "gameplay/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "toolkit/TarnToolKit.h"

namespace sb {

void SDKEvents::Start() {
    GameManager* game = GameManager::Instance();
    if (!game) {
        Log::Warning("[SDKEvents] no game manager in the scene: levels are not reported to analytics");
        return;
    }
    game->OnLevelStart.Add(*this, &SDKEvents::OnStartLevel);
    game->OnLevelFinish.Add(*this, &SDKEvents::OnEndLevel);
}

std::int32_t SDKEvents::_levelNumber() const {
    auto* prefs = GetWorld().Service<PreferencesService>();
    return prefs ? prefs->Store().GetInt(kLevelNumberKey, 1) : 1;
}

void SDKEvents::OnStartLevel() {
    // Instance installs a facade when the world has none but does not start it, so before
    // Initilize there is no analytics manager and the start goes unreported.
    AnalytycsManager* analytics = TarnToolKit::Instance(GetWorld()).analyticsManager();
    if (!analytics) return;
    const std::int32_t n = _levelNumber();
    analytics->SendLevelStart(n, 1, n, "Regular");
}

void SDKEvents::OnEndLevel() {
    if (AnalytycsManager* analytics = TarnToolKit::Instance(GetWorld()).analyticsManager())
        analytics->SendLevelCompleted();
    auto* prefs = GetWorld().Service<PreferencesService>();
    if (!prefs) return;
    // The number moves on even when no analytics manager exists: 1 becomes 2, and the next start
    // then sends 2, 1, 2.
    const std::int32_t n = _levelNumber();
    // A stored value at the top of the range stays there rather than wrapping round.
    prefs->Store().SetInt(kLevelNumberKey, n < std::numeric_limits<std::int32_t>::max() ? n + 1 : n);
}

}  // namespace sb
