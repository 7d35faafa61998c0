// One grade label of the HUD: the landing grade it stands for and the rectangle of its label object,
// which already exists inside the HUD screen (it is shown and hidden by scale, never copied).
#pragma once
#include "gameplay/ScoreType.h"
#include "platform/core/Ref.h"

namespace sb {

class UiRect;

struct ScoreTypePrefab {
    sb::ScoreType ScoreType = sb::ScoreType::Simple;
    Ref<UiRect> Prefab;
};

}  // namespace sb
