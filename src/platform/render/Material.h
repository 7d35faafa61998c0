// How a surface is shaded: the shader kind, named colours ("_Color" is the main one; the sky uses
// "_Color1" and "_Color2"), the main texture with its offset and scale. Materials are shared by the
// renderers that use them (so one edit recolours them all); Copy() makes an independent one, which is how
// the game gives a run its own platform and sky materials. Textures stay shared between copies.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace sb {

enum class ShaderKind {
    Lit,          // diffuse lighting from the scene light, main colour x texture x vertex colour
    Unlit,        // main colour x texture x vertex colour
    Transparent,  // unlit, alpha blended
    Additive,     // unlit, added to what is below (glows, particles)
    SkyGradient,  // full-screen vertical gradient from "_Color1" (top) to "_Color2" (bottom)
};

struct NamedColor {
    std::string name;
    Color value;
};

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
public:
    static constexpr std::string_view kMainColor = "_Color";

    explicit Material(std::string name = "Material", ShaderKind kind = ShaderKind::Lit);
    static MaterialPtr Create(std::string name, ShaderKind kind = ShaderKind::Lit) {
        return std::make_shared<Material>(std::move(name), kind);
    }
    // A sky: the gradient shader with its two colours.
    static MaterialPtr SkyGradient(std::string name, Color top, Color bottom);

    // An independent copy with the same name, kind, colours, texture and offsets.
    MaterialPtr Copy() const { return std::make_shared<Material>(*this); }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    ShaderKind Kind() const { return kind_; }
    void SetKind(ShaderKind kind) {
        kind_ = kind;
        ++version_;
    }

    // Named colours. Reading a name the material does not have logs a warning and gives clear black;
    // setting one adds it.
    bool HasColor(std::string_view name) const { return FindColor(name) != nullptr; }
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color c);
    Color MainColor() const { return GetColor(kMainColor); }
    void SetMainColor(Color c) { SetColor(kMainColor, c); }
    std::span<const NamedColor> Colors() const { return colors_; }
    // Slot of a named colour (stable for the material's life: colours are only ever added), or -1.
    int ColorSlot(std::string_view name) const;
    // Adds the colour (as clear black) if missing; returns its slot.
    int EnsureColorSlot(std::string_view name);
    Color ColorAt(int slot) const { return colors_[static_cast<size_t>(slot)].value; }
    void SetColorAt(int slot, Color c) {
        colors_[static_cast<size_t>(slot)].value = c;
        ++version_;
    }

    const TexturePtr& MainTexture() const { return mainTexture_; }
    void SetMainTexture(TexturePtr t) {
        mainTexture_ = std::move(t);
        ++version_;
    }
    Vector2 MainTextureOffset() const { return offset_; }
    void SetMainTextureOffset(Vector2 o) {
        offset_ = o;
        ++version_;
    }
    Vector2 MainTextureScale() const { return scale_; }
    void SetMainTextureScale(Vector2 s) {
        scale_ = s;
        ++version_;
    }

    // Changes with every edit (uniform upload can be skipped when it has not moved).
    uint64_t Version() const { return version_; }

private:
    const NamedColor* FindColor(std::string_view name) const;

    std::string name_;
    ShaderKind kind_;
    std::vector<NamedColor> colors_;  // few entries; a linear search beats a map here
    TexturePtr mainTexture_;
    Vector2 offset_{0, 0};
    Vector2 scale_{1, 1};
    uint64_t version_ = 1;
};

}  // namespace sb
