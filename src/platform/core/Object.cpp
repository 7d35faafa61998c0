#include "platform/core/Object.h"

#include <atomic>

namespace sb {
namespace {
// Ids only need to be unique; objects are made on the main thread, the atomic keeps tests with
// several worlds on threads honest.
std::atomic<uint64_t> g_nextId{1};
}  // namespace

Object::Object() : life_(new Lifeline()), id_(g_nextId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() {
    life_->alive = false;
    Lifeline::Release(life_);
}

}  // namespace sb
