// The HUD's level progress bar: on its first frame it is filled to the configured fraction for the
// player's position in the catalogue, the entry of its intervals at LevelIndex modulo their count (four
// intervals and LevelIndex 6: the third). No intervals, or no levels system, leave the bar as it is.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sb {

class Image;

class ProgressLevel final : public Component {
public:
    void Configure(Image* progressImage, std::vector<float> intervals);

    std::string_view TypeName() const override { return "ProgressLevel"; }

protected:
    void Start() override;

private:
    Ref<Image> _progressImage;
    std::vector<float> _intervals;
};

}  // namespace sb
