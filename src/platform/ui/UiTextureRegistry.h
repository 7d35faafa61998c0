// Gives every texture the UI draws a small numeric id that draw lists carry, and keeps the texture alive
// while it may still be drawn. The desktop backend looks textures up by id, uploads a texture again when
// its version changed, and frees the GPU copies of ids reported as released. Id 1 is a one-pixel white
// texture for untextured quads; 0 means none. Ids are never reused within a registry.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/ui/UiTexture.h"

namespace sb {

class UiTextureRegistry {
public:
    static constexpr uint32_t kWhiteTexture = 1;

    UiTextureRegistry();

    // The id of `texture`, registering it on first use. A null texture gives the white texture.
    uint32_t IdOf(const UiTexturePtr& texture);
    // The texture with that id, or nullptr.
    const UiTexture* Find(uint32_t id) const;
    const UiTexturePtr& White() const { return white_; }

    // Drops textures that nothing but this registry holds any more; their ids are added to the released
    // list for the backend. Allocation-free when nothing is dropped.
    void ReleaseUnused();
    // Moves the ids released since the last call into `out` (appended).
    void TakeReleased(std::vector<uint32_t>& out);

    size_t Count() const { return byId_.size(); }
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& [id, tex] : byId_)
            f(id, *tex);
    }

private:
    UiTexturePtr white_;
    uint32_t nextId_ = 1;
    std::unordered_map<const UiTexture*, uint32_t> ids_;
    std::unordered_map<uint32_t, UiTexturePtr> byId_;
    std::vector<uint32_t> released_;
};

}  // namespace sb
