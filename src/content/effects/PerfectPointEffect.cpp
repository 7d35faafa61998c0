// The perfect-landing ring: one ring-shaped billboard at the landing point that widens fast and fades
// (the root), and a burst of small soft dots thrown out low around it (a child).
#include "content/effects/EffectMaterials.h"
#include "content/effects/EffectTemplates.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace sb {

TemplatePtr MakePerfectPointEffect() {
    ParticleSettings ring;
    ring.duration = 0.5f;
    ring.playOnEnable = false;
    ring.bursts = {{0.0f, 1}};
    ring.maxParticles = 1;
    ring.lifetimeMin = ring.lifetimeMax = 0.45f;
    ring.speedMin = ring.speedMax = 0.0f;
    ring.sizeMin = ring.sizeMax = 0.5f;
    ring.startColor = Color(0.8f, 1.0f, 1.0f, 1.0f);
    ring.endColor = Color(0.2f, 0.8f, 1.0f, 0.0f);
    ring.endSizeFactor = 5.0f;
    ring.shape = ParticleShape::Point;
    ring.space = ParticleSpace::Local;  // rides on the platform as the track scrolls

    ParticleSettings dots;
    dots.duration = 0.5f;
    dots.playOnEnable = false;
    dots.bursts = {{0.0f, 20}};
    dots.maxParticles = 20;
    dots.lifetimeMin = 0.3f;
    dots.lifetimeMax = 0.45f;
    dots.speedMin = 2.0f;
    dots.speedMax = 3.0f;
    dots.sizeMin = 0.08f;
    dots.sizeMax = 0.14f;
    dots.startColor = Color(0.75f, 1.0f, 1.0f, 1.0f);
    dots.endColor = Color(0.2f, 0.8f, 1.0f, 0.0f);
    dots.endSizeFactor = 0.3f;
    dots.drag = 2.5f;
    dots.shape = ParticleShape::Cone;
    dots.coneAngle = 90;  // anywhere from straight up to flat along the platform
    dots.shapeRadius = 0.1f;
    dots.space = ParticleSpace::Local;

    MaterialPtr ringMaterial = MakeGlowMaterial("PerfectPointRing", MakeRingTexture());
    MaterialPtr dotMaterial = MakeGlowMaterial("PerfectPointDots", MakeSoftDotTexture());
    return MakeTemplate(std::string(kPerfectPointEffectRef),
                        [ring, dots, ringMaterial, dotMaterial](GameObject& root) {
                            root.Add<ParticleSystem>(ring).SetMaterial(ringMaterial);
                            GameObject& child = root.GetWorld().CreateObject("Dots", &root.GetTransform());
                            child.Add<ParticleSystem>(dots).SetMaterial(dotMaterial);
                        });
}

}  // namespace sb
