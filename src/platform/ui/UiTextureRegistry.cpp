/*
 * Maps textures to ids through two tables that must stay in step: one by address for registering,
 * one by id that also owns a reference. Released ids wait in a list until TakeReleased hands them
 * over.
 */
#include "platform/ui/UiTextureRegistry.h"

namespace sb {

UiTextureRegistry::UiTextureRegistry()
    : white_(std::make_shared<UiTexture>(1, 1, UiPixelFormat::Rgba8, "white")) {
    white_->SetRgba(0, 0, 255, 255, 255, 255);
    // Must be the first registration, so that the counter's starting value 1 becomes
    // kWhiteTexture.
    IdOf(white_);
}

uint32_t UiTextureRegistry::IdOf(const UiTexturePtr& texture) {
    if (!texture) return kWhiteTexture;
    auto it = ids_.find(texture.get());
    if (it != ids_.end()) return it->second;
    const uint32_t id = nextId_++;
    ids_.emplace(texture.get(), id);
    byId_.emplace(id, texture);
    return id;
}

const UiTexture* UiTextureRegistry::Find(uint32_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second.get();
}

void UiTextureRegistry::ReleaseUnused() {
    for (auto it = byId_.begin(); it != byId_.end();) {
        // A count of 1 means only byId_ still holds the texture.
        if (it->first != kWhiteTexture && it->second.use_count() == 1) {
            // Goes before the byId_ erase, which frees the texture: a stale address could later
            // match a new texture and give it the old id.
            ids_.erase(it->second.get());
            released_.push_back(it->first);
            it = byId_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiTextureRegistry::TakeReleased(std::vector<uint32_t>& out) {
    out.insert(out.end(), released_.begin(), released_.end());
    released_.clear();
}

}  // namespace sb
