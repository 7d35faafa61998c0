// The runtime state a loaded track asset carries besides its data: the music once loaded for play
// and the record last read from the preferences store. Track assets are shared read-only
// (shared_ptr<const LevelDataset>), so this state lives in a block of its own that the asset owns
// through a pointer: const operations may fill it, an asynchronous music load can hold it weakly (a
// completion arriving after the asset is gone writes nothing), and it takes no part in comparing or
// saving the asset. A copy of the asset gets its own block with the same values.
#pragma once
#include <cstdint>
#include <memory>

namespace sb {

class AudioClip;

struct LevelRuntime {
    std::shared_ptr<AudioClip> persistentAudio;  // the music kept for play; empty until loaded
    int32_t scoreRecord = 0;                     // best score, as of the last LoadScore
    int32_t scoreRecordInStars = 0;              // its stars (0..3)
};

class LevelRuntimeSlot {
public:
    LevelRuntimeSlot() : block_(std::make_shared<LevelRuntime>()) {}
    LevelRuntimeSlot(const LevelRuntimeSlot& o) : block_(std::make_shared<LevelRuntime>(*o.block_)) {}
    LevelRuntimeSlot& operator=(const LevelRuntimeSlot& o) {
        if (this != &o) *block_ = *o.block_;
        return *this;
    }
    // Runtime state is not part of the asset's data.
    bool operator==(const LevelRuntimeSlot&) const { return true; }

    LevelRuntime& Get() const { return *block_; }
    std::weak_ptr<LevelRuntime> Weak() const { return block_; }

private:
    std::shared_ptr<LevelRuntime> block_;  // never null
};

}  // namespace sb
