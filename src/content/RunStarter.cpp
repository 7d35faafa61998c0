/*
 * Turns a timer or a beginning touch into one GameManager::LevelStart call, then destroys itself.
 */
#include "content/RunStarter.h"

#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"

namespace sb {

void RunStarter::Start() {
    if (_startByItself) Invoke([this] { StartRun(); }, kHeadlessStartDelay);
}

void RunStarter::Update() {
    if (_startByItself) return;
    const InputState& in = GetWorld().Input();
    if (in.touchCount > 0 && in.GetTouch(0).phase == TouchPhase::Began) StartRun();
}

void RunStarter::StartRun() {
    if (started_) return;
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // Set only once a manager is found, so a tap that finds none leaves later taps free to try
    // again.
    started_ = true;
    game->LevelStart();
    GetWorld().Destroy(*this);
}

}  // namespace sb
