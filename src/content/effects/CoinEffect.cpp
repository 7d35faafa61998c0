// The coin sparkle: a small golden puff of four-pointed sparkles around the coin's place, drifting up.
#include "content/effects/EffectMaterials.h"
#include "content/effects/EffectTemplates.h"
#include "platform/render/ParticleSystem.h"

namespace sb {

// The callback captures the settings and one additive material by value, so the objects it fills
// share that material and its texture.
TemplatePtr MakeCoinEffect() {
    ParticleSettings s;
    s.duration = 0.3f;
    // Enabling the object shows nothing; the effect has to be started explicitly.
    s.playOnEnable = false;
    // The bursts ask for 14 + 6 = 20 particles, under the limit of 24, and the last is gone by
    // about 0.08 + 0.6 = 0.68 s.
    s.bursts = {{0.0f, 14}, {0.08f, 6}};
    s.maxParticles = 24;
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 0.6f;
    s.speedMin = 0.6f;
    s.speedMax = 1.8f;
    s.sizeMin = 0.12f;
    s.sizeMax = 0.26f;
    s.startColor = Color(1.0f, 0.86f, 0.3f, 1.0f);
    s.endColor = Color(1.0f, 0.55f, 0.1f, 0.0f);
    s.endSizeFactor = 0.3f;
    s.gravity = {0, 1.2f, 0};
    s.drag = 2.0f;
    s.shape = ParticleShape::Sphere;
    s.shapeRadius = 0.25f;
    s.space = ParticleSpace::Local;
    MaterialPtr material = MakeGlowMaterial("CoinSparkle", MakeSparkleTexture());
    return MakeTemplate(std::string(kCoinEffectRef), [s, material](GameObject& root) {
        root.Add<ParticleSystem>(s).SetMaterial(material);
    });
}

}  // namespace sb
