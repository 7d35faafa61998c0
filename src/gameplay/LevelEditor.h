// Used while designing a track: on the level builder's object it makes the builder build this track
// instead of the levels system's current one.
#pragma once
#include <memory>
#include <string_view>

#include "platform/core/Component.h"

namespace sb {

class LevelDataset;

class LevelEditor final : public Component {
public:
    std::shared_ptr<const sb::LevelDataset> LevelDataset;

    std::string_view TypeName() const override { return "LevelEditor"; }
};

}  // namespace sb
