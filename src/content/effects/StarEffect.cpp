// The star burst of a collected score ball: one large short flash at the centre (the root) and a ring
// of sparkles flying out in every direction, slowing as they fade (a child system).
#include "content/effects/EffectMaterials.h"
#include "content/effects/EffectTemplates.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace sb {

// Both systems are configured up front and copied into the builder lambda, which therefore needs
// none of this function's locals when it runs. The materials are made outside it, so every
// hierarchy it builds shares the same two.
TemplatePtr MakeStarEffect() {
    ParticleSettings flash;
    flash.duration = 0.2f;
    flash.playOnEnable = false;
    flash.bursts = {{0.0f, 1}};
    flash.maxParticles = 1;
    flash.lifetimeMin = flash.lifetimeMax = 0.25f;
    flash.speedMin = flash.speedMax = 0.0f;
    flash.sizeMin = flash.sizeMax = 1.1f;
    flash.startColor = Color(1.0f, 1.0f, 0.85f, 0.9f);
    flash.endColor = Color(1.0f, 0.9f, 0.5f, 0.0f);
    // The flash grows as it fades: from 1.1 to 1.1 * 1.6 = 1.76 by the end of its life.
    flash.endSizeFactor = 1.6f;
    flash.shape = ParticleShape::Point;
    flash.space = ParticleSpace::Local;

    ParticleSettings sparks;
    sparks.duration = 0.2f;
    sparks.playOnEnable = false;
    sparks.bursts = {{0.0f, 24}};
    // Matches the burst of 24, so no spark is left out for want of room.
    sparks.maxParticles = 24;
    sparks.lifetimeMin = 0.4f;
    sparks.lifetimeMax = 0.7f;
    sparks.speedMin = 2.5f;
    sparks.speedMax = 4.5f;
    sparks.sizeMin = 0.15f;
    sparks.sizeMax = 0.3f;
    sparks.startColor = Color(1.0f, 0.95f, 0.55f, 1.0f);
    sparks.endColor = Color(1.0f, 0.45f, 0.2f, 0.0f);
    // Sparks shrink to a fifth of their size: one starting at 0.3 ends at 0.06.
    sparks.endSizeFactor = 0.2f;
    sparks.drag = 3.0f;
    sparks.shape = ParticleShape::Point;
    sparks.space = ParticleSpace::Local;

    MaterialPtr flashMaterial = MakeGlowMaterial("StarFlash", MakeSoftDotTexture(64));
    MaterialPtr sparkMaterial = MakeGlowMaterial("StarSparks", MakeSparkleTexture());
    return MakeTemplate(std::string(kStarEffectRef),
                        [flash, sparks, flashMaterial, sparkMaterial](GameObject& root) {
                            root.Add<ParticleSystem>(flash).SetMaterial(flashMaterial);
                            // Passing the root's transform makes the sparks a child of the object
                            // that carries the flash.
                            GameObject& child = root.GetWorld().CreateObject("Sparks", &root.GetTransform());
                            child.Add<ParticleSystem>(sparks).SetMaterial(sparkMaterial);
                        });
}

}  // namespace sb
