#include "ui/screens/ProgressLevel.h"

#include "levels/LevelsSystem.h"
#include "platform/ui/Image.h"

namespace sb {

void ProgressLevel::Configure(Image* progressImage, std::vector<float> intervals) {
    _progressImage = Ref<Image>(progressImage);
    _intervals = std::move(intervals);
}

void ProgressLevel::Start() {
    Image* image = _progressImage.Get();
    const LevelsSystem* levels = LevelsSystem::Instance();
    if (!image || !levels || _intervals.empty()) return;
    const auto count = static_cast<int64_t>(_intervals.size());
    // A hand-edited loop counter may be negative: the position is still brought into the list.
    const int64_t at = ((int64_t(levels->LevelIndex()) % count) + count) % count;
    image->SetFillAmount(_intervals[static_cast<size_t>(at)]);
}

}  // namespace sb
