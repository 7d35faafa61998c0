// Scenes by build index. A scene is a builder that fills the world with its objects; loading one
// destroys every object not kept across scene loads, then builds the new one. An asynchronous load
// reports progress over a few frames, stops at 0.9 while activation is held back, and completes (progress
// 1, done) in the frame after activation is allowed.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Event.h"

namespace sb {

class World;

struct SceneDefinition {
    int buildIndex = -1;
    std::string name;
    std::function<void(World&)> build;
};

class SceneLoad {
public:
    explicit SceneLoad(int buildIndex) : buildIndex_(buildIndex) {}
    int BuildIndex() const { return buildIndex_; }
    // 0..1; stays at 0.9 while activation is not allowed.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowActivation() const { return allowActivation_; }
    void SetAllowActivation(bool allow) { allowActivation_ = allow; }
    // Raised once, in the frame the new scene was built.
    Event<>& Completed() { return completed_; }

private:
    friend class World;
    int buildIndex_;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
    Event<> completed_;
};

}  // namespace sb
