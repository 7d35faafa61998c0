// The finish confetti: four child systems, one colour each, throwing soft squares of paper up in a
// wide cone over the finish platform; they fall back under gravity, slowed by air drag. The root's
// system throws the gold pieces; playing and stopping the root reaches the children.
#include <array>

#include "content/effects/EffectMaterials.h"
#include "content/effects/EffectTemplates.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace sb {

namespace {

ParticleSettings ConfettiSettings(Color color, uint64_t seed) {
    ParticleSettings s;
    s.duration = 0.6f;
    s.playOnEnable = false;
    s.bursts = {{0.0f, 26}, {0.25f, 14}};
    s.maxParticles = 40;
    s.lifetimeMin = 1.4f;
    s.lifetimeMax = 2.2f;
    s.speedMin = 5.0f;
    s.speedMax = 9.0f;
    s.sizeMin = 0.12f;
    s.sizeMax = 0.22f;
    s.startColor = color;
    s.endColor = color.WithAlpha(0.0f);
    s.endSizeFactor = 0.7f;
    s.gravity = {0, -9.0f, 0};
    s.drag = 1.2f;
    s.shape = ParticleShape::Cone;
    s.coneAngle = 40;
    s.shapeRadius = 0.6f;
    s.space = ParticleSpace::World;  // the run has stopped at the finish: the confetti hangs in the air
    s.seed = seed;                   // every colour its own spread
    return s;
}

}  // namespace

TemplatePtr MakeFinishEffect() {
    const std::array<Color, 4> colors = {Color(1.0f, 0.82f, 0.2f), Color(1.0f, 0.3f, 0.55f),
                                         Color(0.25f, 0.85f, 1.0f), Color(0.45f, 1.0f, 0.4f)};
    MaterialPtr material = MakeGlowMaterial("FinishConfetti", MakeSoftDotTexture(16));
    return MakeTemplate(std::string(kFinishEffectRef), [colors, material](GameObject& root) {
        root.Add<ParticleSystem>(ConfettiSettings(colors[0], 11)).SetMaterial(material);
        for (size_t i = 1; i < colors.size(); ++i) {
            GameObject& child =
                root.GetWorld().CreateObject("Confetti" + std::to_string(i), &root.GetTransform());
            child.Add<ParticleSystem>(ConfettiSettings(colors[i], 11 + i)).SetMaterial(material);
        }
    });
}

}  // namespace sb
