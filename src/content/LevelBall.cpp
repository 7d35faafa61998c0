/*
 * Builds the player's ball and the ghost ball in code, along with the curves that shape a jump.
 * The player's ball is a physics root with two children, an empty view and a set of wings, both
 * handed to PlayerMovement together with the curves and a function that supplies skin templates.
 * The ghost is a single object with a mesh and no collider or body. Both take their radius from
 * BallSkins, which keeps them the same size as the skins.
 */
#include "content/LevelBall.h"

#include <memory>

#include "content/BallSkins.h"
#include "content/GameContentService.h"
#include "content/effects/EffectMaterials.h"
#include "gameplay/GhostBall.h"
#include "gameplay/PlayerInput.h"
#include "gameplay/PlayerMovement.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"

namespace sb {

// The keys follow the parabola 4t(1 - t): slope 4 at take-off, height 1 at half time, slope -4 at
// landing. A quarter of the way through, that is 0.75.
AnimationCurve BallJumpCurve() {
    return AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
}

// Peaks of 0.7 shortly after take-off and before landing, with a dip to 0.1 at the top; the keys
// mirror around 0.5.
AnimationCurve BallStretchCurve() {
    return AnimationCurve(
        {{0, 0, 6, 6}, {0.18f, 0.7f, 0, 0}, {0.5f, 0.1f, 0, 0}, {0.82f, 0.7f, 0, 0}, {1, 0, -6, -6}});
}

// Starts and ends at 0.8, so one jump's landing joins the next one's take-off without a step. In
// between it is 0 from 0.12 to 0.9.
AnimationCurve BallSquashCurve() {
    return AnimationCurve({{0, 0.8f, -8, -8}, {0.12f, 0, 0, 0}, {0.9f, 0, 0, 0}, {1, 0.8f, 8, 8}});
}

namespace {

// Two swept, glowing wings either side of the ball, a little behind its centre.
void BuildWings(World& world, GameObject& wings) {
    const MeshPtr feather = MakeBox({0.5f, 0.03f, 0.22f});
    MaterialPtr look = Material::Create("Wings", ShaderKind::Lit);
    look->SetMainColor({0.95f, 0.97f, 1.0f, 1});
    const MaterialPtr glow = MakeGlowMaterial("WingsGlow", MakeSoftDotTexture(32), {0.7f, 0.9f, 1.0f, 0.5f});
    const MeshPtr halo = MakeQuad({1.6f, 0.8f});
    // The side's sign mirrors x, yaw and roll. Each further feather sits lower, further out and
    // back, and is shorter: for side -1 and i = 2, x is -0.50, y 0.32, z -0.16 and the length 0.5
    // * 0.64 = 0.32.
    for (int side : {-1, 1}) {
        for (int i = 0; i < 3; ++i) {
            GameObject& f = world.CreateObject("Feather", &wings.GetTransform());
            Transform& t = f.GetTransform();
            t.SetLocalPosition(
                {side * (0.42f + 0.04f * float(i)), 0.42f - 0.05f * float(i), -0.08f * float(i)});
            t.SetLocalEulerAngles({0, side * (12.0f + 14.0f * float(i)), side * (24.0f - 9.0f * float(i))});
            t.SetLocalScale({1.0f - 0.18f * float(i), 1, 1});
            f.Add<MeshFilter>(feather);
            f.Add<MeshRenderer>(look);
        }
    }
    GameObject& h = world.CreateObject("Halo", &wings.GetTransform());
    h.GetTransform().SetLocalPosition({0, 0.4f, 0.05f});
    h.Add<MeshFilter>(halo);
    h.Add<MeshRenderer>(glow);
}

}  // namespace

GameObject& BuildLevelBall(World& world, const GameContentService& content) {
    World::BuildScope scope(world);
    GameObject& ball = world.CreateObject("Ball");
    Rigidbody& body = ball.Add<Rigidbody>();
    // Physics may not move or turn the ball.
    body.SetConstraints(RigidbodyConstraints::FreezeAll);
    // Raising the centre by the radius puts the collider's lowest point at the ball's origin, in
    // line with the skins' spheres.
    ball.Add<SphereCollider>(BallSkins::kRadius).SetCenter({0, BallSkins::kRadius, 0});

    GameObject& view = world.CreateObject("View", &ball.GetTransform());
    GameObject& wings = world.CreateObject("Wings", &ball.GetTransform());
    BuildWings(world, wings);
    wings.SetActive(false);

    PlayerMovement& movement = ball.Add<PlayerMovement>();
    movement._jumpCurve = BallJumpCurve();
    movement._squeezeCurveUp = BallStretchCurve();
    movement._squeezeCurveDown = BallSquashCurve();
    movement._viewT = &view.GetTransform();
    movement._wingsObject = &wings;
    // The function below shares ownership of the skins, so their template cache lives as long as
    // the function or a copy of it. A newly built ball starts with an empty cache.
    auto skins = std::make_shared<BallSkins>(content.Assets());
    movement._skinTemplates = [skins](const SkinSettings& skin) { return skins->TemplateFor(skin); };

    ball.Add<PlayerInput>();
    return ball;
}

GameObject& BuildGhostBall(World& world) {
    World::BuildScope scope(world);
    GameObject& ghost = world.CreateObject(std::string(GhostBall::kObjectName));
    SphereSettings shape;
    shape.radius = BallSkins::kRadius;
    ghost.Add<MeshFilter>(MakeSphere(shape));
    MaterialPtr look = Material::Create("Ghost", ShaderKind::Transparent);
    look->SetMainColor({0.8f, 0.92f, 1.0f, 0.38f});
    // Only the renderer is switched off; the object itself stays active.
    ghost.Add<MeshRenderer>(look).SetEnabled(false);  // hidden until a run shows it
    ghost.Add<GhostBall>();
    return ghost;
}

}  // namespace sb
