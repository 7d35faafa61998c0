/*
 * Assembles the level's object templates in code: each gets a callback that adds children,
 * components and the links between them to a root object. Meshes and materials are made first,
 * outside the callbacks, and captured by value as shared pointers, so they outlive the call that
 * made them and are not built again per object. Platform origins lie on the top surface, with the
 * colliders below it, and z runs along the track. The resources are used only during the call, for
 * the decor's colour texture.
 */
#include "content/TrackTemplates.h"

#include "content/TrackResources.h"
#include "content/effects/EffectMaterials.h"
#include "gameplay/Coin.h"
#include "gameplay/FinishCollider.h"
#include "gameplay/Platform.h"
#include "gameplay/PlatformFinish.h"
#include "gameplay/PlatformMoved.h"
#include "gameplay/PlatformSlide.h"
#include "gameplay/PlatformTrigger.h"
#include "gameplay/RotateOnEnable.h"
#include "gameplay/ScoreBall.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"

namespace sb {
namespace {

constexpr float kW = TrackResources::kPlatformWidth;
constexpr float kT = TrackResources::kPlatformThickness;

GameObject& Child(GameObject& parent, const char* name, Vector3 local = {}) {
    GameObject& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(local);
    return o;
}

void AddMesh(GameObject& o, const MeshPtr& mesh, const MaterialPtr& material) {
    o.Add<MeshFilter>(mesh);
    o.Add<MeshRenderer>(material);
}

MaterialPtr Lit(const char* name, Color c) {
    MaterialPtr m = Material::Create(name, ShaderKind::Lit);
    m->SetMainColor(c);
    return m;
}

// A flat picture lying on a platform's top, facing up.
void AddDecalQuad(GameObject& root, const MeshPtr& quad, const MaterialPtr& material) {
    // Raised 0.012 above the surface so the picture does not flicker against the platform, and
    // turned 90 degrees about x from upright to flat.
    GameObject& face = Child(root, "Face", {0, 0.012f, 0});
    face.GetTransform().SetLocalEulerAngles({90, 0, 0});
    AddMesh(face, quad, material);
}

}  // namespace

TrackTemplates MakeTrackTemplates(TrackResources& resources) {
    TrackTemplates t;
    const SlabMeshes slab =
        MakeRoundedSlab({.width = kW, .length = 1.0f, .thickness = kT, .cornerRadius = 0.22f});
    const MaterialPtr platformLook = Lit("PlatformDefault", {0.85f, 0.88f, 0.92f, 1});
    auto collider = [](GameObject& o, float z = 0) {
        // Centring the box half its thickness below the origin puts its top at y 0 and its bottom
        // at -0.25.
        o.Add<BoxCollider>(Vector3{kW, kT, 1}).SetCenter({0, -kT / 2, z});
    };

    t.platforms["Templates/Platform/Simple"] = MakeTemplate("Simple", [=](GameObject& root) {
        AddMesh(root, slab.base, platformLook);
        collider(root);
        root.Add<Platform>().PlatformType = PlatformType::Simple;
    });
    t.platforms["Templates/Platform/Moved"] = MakeTemplate("Moved", [=](GameObject& root) {
        AddMesh(root, slab.base, platformLook);
        collider(root);
        auto& moved = root.Add<PlatformMoved>();
        moved.PlatformType = PlatformType::Moved;
        moved.TriggerObjectRef = &Child(root, "RideEnd", {0, 0, 1}).GetTransform();
    });
    t.platforms["Templates/Platform/Slide"] = MakeTemplate("Slide", [=](GameObject& root) {
        auto& slide = root.Add<PlatformSlide>();
        slide.PlatformType = PlatformType::Slide;
        // The body runs from half a unit before the origin; the end trigger stretches it to the tail.
        GameObject& body = Child(root, "Body", {0, 0, -0.5f});
        // The box is centred at 0.5 inside a body that starts at -0.5, so it covers 0..1 in the
        // body's space and scaling the body in z keeps the near edge fixed: a scale of 3.5 reaches
        // from -0.5 to 3.
        collider(body, 0.5f);
        for (const MeshPtr& part : slab.InOrder()) {
            GameObject& piece = Child(body, "Part", {0, 0, 0.5f});
            AddMesh(piece, part, platformLook);
            slide._meshFilters.push_back(piece.Find<MeshFilter>());
        }
        // Carries nothing, but holds the second place among the children; without it End would no
        // longer be the third.
        Child(root, "Start");
        GameObject& end = Child(root, "End");  // the third child: the slide's tail
        auto& trigger = end.Add<PlatformTrigger>();
        trigger.PlatformType = PlatformType::None;
        // The trigger gets the body it stretches and the slide gets the trigger; both are pointers
        // into the same object's tree.
        trigger.ScaleTransform = &body.GetTransform();
        slide._trigger = &trigger;
    });
    // Has neither mesh nor collider, only the component with its kind.
    t.platforms["Templates/Platform/Barrier"] = MakeTemplate(
        "Barrier", [](GameObject& root) { root.Add<Platform>().PlatformType = PlatformType::None; });

    const MaterialPtr gold = Lit("Gold", {1.0f, 0.78f, 0.25f, 1});
    const MaterialPtr deckLook = Lit("FinishDeck", {0.96f, 0.94f, 0.88f, 1});
    const MeshPtr coin = MakeCoin(0.2f, 0.06f, 20);
    const SlabMeshes deck =
        MakeRoundedSlab({.width = 3.4f, .length = 3.0f, .thickness = 0.3f, .cornerRadius = 0.5f});
    const MeshPtr box = MakeBox();
    t.platforms["Templates/Platform/Finish"] = MakeTemplate("Finish", [=](GameObject& root) {
        auto& finish = root.Add<PlatformFinish>();
        finish.PlatformType = PlatformType::Finish;
        GameObject& deckObject = Child(root, "Deck", {0, 0, 1.0f});
        AddMesh(deckObject, deck.base, deckLook);
        AddMesh(Child(deckObject, "Rim"), deck.edge, gold);
        for (int i = 0; i < 12; ++i) {
            // Twelve coins fill four rows of three, 0.6 apart: i = 7 is row 2, column 1, at x 0
            // and z -0.3 + 1.2 = 0.9. Trigger spheres of radius 0.3 just touch their neighbours.
            const int row = i / 3, col = i % 3;
            GameObject& c = Child(root, "Coin", {0.6f * float(col - 1), 0.55f, -0.3f + 0.6f * float(row)});
            AddMesh(c, coin, gold);
            c.Add<SphereCollider>(0.3f).SetTrigger(true);
            c.Add<Coin>();
            finish._coinsTransforms.push_back(&c.GetTransform());
        }
        // The trigger box reaches from y 0 to 1.6 and from z 0.2 to 0.6, and its width of 3.4
        // equals the deck's, so it spans the deck from side to side.
        GameObject& goal = Child(root, "Goal", {0, 0.8f, 0.4f});
        goal.Add<BoxCollider>(Vector3{3.4f, 1.6f, 0.4f}).SetTrigger(true);
        goal.Add<FinishCollider>();
        for (float x : {-1.85f, 1.85f}) {
            GameObject& pillar = Child(root, "Pillar", {x, 1.2f, 2.3f});
            pillar.GetTransform().SetLocalScale({0.18f, 2.4f, 0.18f});
            AddMesh(pillar, box, gold);
        }
        GameObject& bar = Child(root, "Bar", {0, 2.45f, 2.3f});
        // With a box one unit across, the bar's lower side is at 2.37, slightly under the pillar
        // tops at 2.4, so no gap shows.
        bar.GetTransform().SetLocalScale({3.9f, 0.16f, 0.18f});
        AddMesh(bar, box, gold);
    });

    const MeshPtr quad = MakeQuad({0.7f, 0.7f});
    const MaterialPtr ring = MakeGlowMaterial("PointDecal", MakeRingTexture(64), {1.0f, 0.85f, 0.35f, 0.9f});
    const MaterialPtr sparkle =
        MakeGlowMaterial("FootDecal", MakeSparkleTexture(64), {0.55f, 0.95f, 1.0f, 0.9f});
    t.decalPoint = MakeTemplate("PointDecal", [=](GameObject& root) { AddDecalQuad(root, quad, ring); });
    t.decalFoot = MakeTemplate("FootDecal", [=](GameObject& root) { AddDecalQuad(root, quad, sparkle); });

    const MeshPtr ball = MakeSphere({.radius = 0.2f, .segments = 16, .rings = 10});
    const MaterialPtr ballLook = Lit("ScoreBall", {1.0f, 0.95f, 0.7f, 1});
    const MaterialPtr halo =
        MakeGlowMaterial("ScoreBallHalo", MakeSoftDotTexture(32), {1.0f, 0.85f, 0.4f, 0.6f});
    const MeshPtr haloQuad = MakeQuad({0.6f, 0.6f});
    t.scoreBall = MakeTemplate("ScoreBall", [=](GameObject& root) {
        AddMesh(root, ball, ballLook);
        // The trigger is wider than the drawn ball, 0.35 against 0.2, so contact begins 0.15
        // outside its surface.
        root.Add<SphereCollider>(0.35f).SetTrigger(true);
        root.Add<ScoreBall>();
    });

    // Decor: a spinning crystal, a leaning shard and a pair of crystals; the pool scales each root
    // uniformly.
    t.decorMaterial = Lit("Decor", Color::White());
    t.decorMaterial->SetMainTexture(resources.Texture(AssetRef("Textures/ColorStrips")));
    t.decorMaterial->SetMainTextureScale({TrackResources::kColorStripSample, 1});
    // A local copy lets the callbacks capture one pointer; naming t.decorMaterial inside them
    // would copy the whole table.
    const MaterialPtr decorLook = t.decorMaterial;
    const MeshPtr octahedron = MakeSphere({.radius = 1.0f, .segments = 4, .rings = 2});  // a double pyramid
    t.decor.push_back(MakeTemplate("Crystal", [=](GameObject& root) {
        // The uniform scale stays on the root and the stretching on the child, so the pool can
        // rescale the root without changing the crystal's proportions.
        root.GetTransform().SetLocalScale(Vector3::One() * 0.4f);
        GameObject& gem = Child(root, "Gem");
        gem.GetTransform().SetLocalScale({0.45f, 1.1f, 0.45f});
        AddMesh(gem, octahedron, decorLook);
        gem.Add<RotateOnEnable>();
    }));
    t.decor.push_back(MakeTemplate("Shard", [=](GameObject& root) {
        root.GetTransform().SetLocalScale(Vector3::One() * 0.4f);
        GameObject& shard = Child(root, "Shard");
        shard.GetTransform().SetLocalScale({0.3f, 1.7f, 0.3f});
        shard.GetTransform().SetLocalEulerAngles({0, 30, 14});
        AddMesh(shard, box, decorLook);
    }));
    t.decor.push_back(MakeTemplate("Twin", [=](GameObject& root) {
        root.GetTransform().SetLocalScale(Vector3::One() * 0.4f);
        for (float x : {-0.35f, 0.35f}) {
            // The height follows x: 0.35 * 0.8 = 0.28, so one gem sits 0.28 below the centre and
            // the other 0.28 above.
            GameObject& gem = Child(root, "Gem", {x, x * 0.8f, 0});
            gem.GetTransform().SetLocalScale({0.3f, 0.8f, 0.3f});
            AddMesh(gem, octahedron, decorLook);
        }
    }));
    return t;
}

}  // namespace sb
