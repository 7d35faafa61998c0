// MINIMAL STAND-IN for the toolkit facade, until the toolkit's bootstrap (settings, SDK start-up and
// its managers in their fixed order) is built: one facade per world (the process's one world), which
// starts once and then offers an advertising facade (see AdManager.h, equally minimal). Until
// Initilize has run, adManager() is nullptr. Main thread only.
#pragma once
#include <functional>
#include <memory>

#include "platform/core/World.h"
#include "toolkit/AdManager.h"

namespace sb {

class TarnToolKit final : public EngineService {
public:
    // The world's facade, installed on first use.
    static TarnToolKit& Instance(World& world);

    // True once start-up has begun.
    bool wasInitialized() const { return wasInitialized_; }
    // Starts the toolkit once: builds its managers, then runs `onInitialized` (may be empty). A
    // second call only logs a warning.
    void Initilize(std::function<void()> onInitialized);

    AdManager* adManager() const { return adManager_.get(); }

private:
    bool wasInitialized_ = false;
    std::unique_ptr<AdManager> adManager_;
};

}  // namespace sb
