/*
 * Keeps a material's named colours in a short list searched by name, and raises the version on
 * each edit made here. Colours are appended and never removed, so a slot found once serves later
 * reads and writes without the name.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"

namespace sb {

// The main colour exists from the start, in slot 0, so MainColor finds it without a warning.
Material::Material(std::string name, ShaderKind kind) : name_(std::move(name)), kind_(kind) {
    colors_.push_back({std::string(kMainColor), Color::White()});
}

MaterialPtr Material::SkyGradient(std::string name, Color top, Color bottom) {
    MaterialPtr m = Create(std::move(name), ShaderKind::SkyGradient);
    m->SetColor("_Color1", top);
    m->SetColor("_Color2", bottom);
    return m;
}

const NamedColor* Material::FindColor(std::string_view name) const {
    for (const NamedColor& c : colors_)
        if (c.name == name) return &c;
    return nullptr;
}

int Material::ColorSlot(std::string_view name) const {
    for (size_t i = 0; i < colors_.size(); ++i)
        if (colors_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Material::EnsureColorSlot(std::string_view name) {
    const int slot = ColorSlot(name);
    if (slot >= 0) return slot;
    // Appending may move the list in memory: pointers from FindColor and spans from Colors do not
    // survive it, but slots do.
    colors_.push_back({std::string(name), Color::Clear()});
    ++version_;
    return static_cast<int>(colors_.size() - 1);
}

Color Material::GetColor(std::string_view name) const {
    if (const NamedColor* c = FindColor(name)) return c->value;
    Log::Warning("Material '" + name_ + "' has no colour '" + std::string(name) + "'");
    return Color::Clear();
}

void Material::SetColor(std::string_view name, Color c) {
    ++version_;
    for (NamedColor& nc : colors_)
        if (nc.name == name) {
            nc.value = c;
            return;
        }
    colors_.push_back({std::string(name), c});
}

}  // namespace sb
