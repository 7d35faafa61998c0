// The ball's skins as objects: turns a skin asset (its SkinPrefab names a ball look) into the template
// the ball wears, a sphere with its two blend shapes (0 squashed, 1 stretched) on a skinned mesh
// renderer, painted with the look's pattern and colours. The sphere sits on its lowest point at the
// template's origin, so a ball at height 0 rests on a platform's top. Templates are made once per look
// and kept for the owner's life; a look that does not load gives the plain white ball (reported once).
#pragma once
#include <map>
#include <memory>
#include <string>

#include "content/BallLook.h"
#include "platform/core/Template.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace sb {

class AssetDatabase;
class SkinSettings;

class BallSkins {
public:
    static constexpr float kRadius = 0.3f;
    static constexpr int kTextureWidth = 128;
    static constexpr int kTextureHeight = 64;

    explicit BallSkins(std::weak_ptr<AssetDatabase> assets);

    // The template for `skin`, made on first use.
    TemplatePtr TemplateFor(const SkinSettings& skin);
    // The template for a look.
    TemplatePtr TemplateFor(const BallLook& look, const std::string& name);

    // The look painted on the sphere's texture (u around the vertical axis, v from the bottom pole up).
    static TexturePtr Paint(const BallLook& look, const std::string& name);

private:
    std::weak_ptr<AssetDatabase> assets_;
    MeshPtr sphere_;
    std::map<std::string, TemplatePtr, std::less<>> templates_;
};

}  // namespace sb
