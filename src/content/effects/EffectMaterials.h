// The images and materials the shipped particle effects are drawn with: a round dot with a soft edge,
// a thin ring and a four-pointed sparkle, each on an additive (glowing) material. Made in code, once per
// effect template; copies of a template share its material.
#pragma once

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace sb {

// A white disc whose alpha falls smoothly from the centre to the rim; `size` pixels a side.
TexturePtr MakeSoftDotTexture(int size = 32);
// A thin white circle with soft edges (clear inside and outside), for an expanding ring.
TexturePtr MakeRingTexture(int size = 64);
// A white four-pointed star: thin bright rays along both axes over a small soft core.
TexturePtr MakeSparkleTexture(int size = 32);
// An additive material showing `texture` in `tint`.
MaterialPtr MakeGlowMaterial(std::string name, TexturePtr texture, Color tint = Color::White());

}  // namespace sb
