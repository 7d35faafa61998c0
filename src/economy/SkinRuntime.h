// The runtime state a loaded skin asset carries besides its data: the open flag set in memory when the
// skin is opened, and the progress counter (adverts watched or tracks won) restored from the store.
// Skin assets are shared read-only (shared_ptr<const SkinSettings>), so this state lives in a block the
// asset owns through a pointer: const operations may change it, a rewarded advert still showing holds it
// weakly (a reward arriving after the asset is gone changes nothing), and it takes no part in comparing
// or saving the asset. A copy of the asset gets its own block with the same values. Main thread only.
#pragma once
#include <cstdint>
#include <memory>

namespace sb {

struct SkinRuntime {
    bool isOpen = false;    // opened while the asset has been loaded
    int32_t rwCounter = 0;  // progress toward the skin's cost
};

class SkinRuntimeSlot {
public:
    SkinRuntimeSlot() : block_(std::make_shared<SkinRuntime>()) {}
    SkinRuntimeSlot(const SkinRuntimeSlot& o) : block_(std::make_shared<SkinRuntime>(*o.block_)) {}
    SkinRuntimeSlot& operator=(const SkinRuntimeSlot& o) {
        if (this != &o) *block_ = *o.block_;
        return *this;
    }
    // Runtime state is not part of the asset's data.
    bool operator==(const SkinRuntimeSlot&) const { return true; }

    SkinRuntime& Get() const { return *block_; }
    std::weak_ptr<SkinRuntime> Weak() const { return block_; }

private:
    std::shared_ptr<SkinRuntime> block_;  // never null
};

}  // namespace sb
