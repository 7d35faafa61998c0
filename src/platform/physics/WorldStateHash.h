// A fingerprint of a world's simulated state, for replay checks: every live object's name, whether it
// is active, its world position, rotation and scale, and its rigid body's velocities, in creation order.
// Floats enter by their bits, so two runs hash alike only when they are the same to the last bit. A
// game folds its own state (score, wallet) in with HashCombine.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace sb {

class GameObject;
class World;

class StateHasher {
public:
    void Add(uint64_t value);
    void Add(float value);
    void Add(std::string_view text);
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ull;  // FNV-1a offset basis
};

uint64_t WorldStateHash(const World& world);
// The same, leaving out the objects for which `leaveOut` is true (a view only some sessions show, such
// as a replay's ghost, must not make two equal runs differ).
uint64_t WorldStateHash(const World& world, const std::function<bool(const GameObject&)>& leaveOut);

}  // namespace sb
