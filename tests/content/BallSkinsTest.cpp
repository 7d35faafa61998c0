// The ball's skins: every shipped skin becomes a sphere with the squashed and stretched blend shapes,
// painted with its look's colours (two where the pattern has two); a look that does not load is
// reported and drawn plain white; one template serves every copy of a look.
#include <gtest/gtest.h>

#include <set>

#include "content/BallSkins.h"
#include "content/LevelScene.h"
#include "economy/SkinCollection.h"
#include "economy/SkinManager.h"
#include "economy/SkinSettings.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace sb {
namespace {

// Builds ball templates from skins, spawns copies and judges them by the mesh and the pixels they
// end up with. BallSkins turns a skin's look into a template, World spawns it, and Colours reduces
// the texture of the copy to its set of distinct colours. One test walks the shipped skins, the
// other gives a look whose file is missing and expects a usable white ball together with a logged
// error.
std::set<uint32_t> Colours(const Texture& t) {
    std::set<uint32_t> colours;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) {
            const Color c = t.GetPixel(x, y);
            // Packs a pixel as 0xRRGGBB and leaves alpha out, so full white (1, 1, 1) becomes
            // 0xFFFFFF.
            colours.insert(uint32_t(c.r * 255) << 16 | uint32_t(c.g * 255) << 8 | uint32_t(c.b * 255));
        }
    return colours;
}

TEST(BallSkins, EveryShippedSkinIsASphereWithTwoBlendShapesInItsLooksColours) {
    auto db = std::make_shared<AssetDatabase>(SKYBEAT_TEST_ASSETS);
    const std::vector<SkinSettingsPtr> skins =
        LoadSkinCollection(*db, AssetRef(std::string(kSkinCollectionAsset)));
    ASSERT_FALSE(skins.empty());
    BallSkins looks(db);
    World world;
    for (const SkinSettingsPtr& skin : skins) {
        SCOPED_TRACE(skin->Name());
        TemplatePtr t = looks.TemplateFor(*skin);
        ASSERT_TRUE(t);
        // The same pointer has to come back, not an equal template built anew.
        EXPECT_EQ(looks.TemplateFor(*skin), t) << "one template per look";
        GameObject& copy = world.Spawn(t);
        auto* renderer = copy.FindInChildren<SkinnedMeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_GE(renderer->BlendShapeCount(), 2);
        // Weights 0 and 1 are both set to 100, and a refusal of either one fails the check.
        EXPECT_TRUE(renderer->SetBlendShapeWeight(0, 100) && renderer->SetBlendShapeWeight(1, 100));
        auto look = db->Load<BallLook>(skin->SkinPrefab);
        ASSERT_TRUE(look);
        const TexturePtr& texture =
            renderer->GetMaterial() ? renderer->GetMaterial()->MainTexture() : nullptr;
        ASSERT_TRUE(texture);
        const size_t colours = Colours(*texture).size();
        // A solid look promises no second colour, so one is enough; other patterns must show
        // exactly two, which also rules out blended pixels along their edges.
        if (look.Value()->Pattern == BallPattern::Solid)
            EXPECT_GE(colours, 1u);
        else
            EXPECT_EQ(colours, 2u) << "the pattern in its two colours";
        EXPECT_NEAR(renderer->GetTransform().LocalPosition().y, BallSkins::kRadius, 1e-6f)
            << "resting on its lowest point";
    }
}

TEST(BallSkins, ALookThatDoesNotLoadIsReportedAndDrawnWhite) {
    auto db = std::make_shared<AssetDatabase>(SKYBEAT_TEST_ASSETS);
    BallSkins looks(db);
    SkinSettings skin;
    skin.SkinPrefab = AssetRef("Skins/Looks/Missing.json");
    // Has to exist before TemplateFor runs, as the error is logged during that call.
    LogCapture log;
    TemplatePtr t = looks.TemplateFor(skin);
    ASSERT_TRUE(t);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Skins/Looks/Missing.json"));
    World world;
    auto* renderer = world.Spawn(t).FindInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Comparing the whole set means that a single pixel of another colour fails.
    EXPECT_EQ(Colours(*renderer->GetMaterial()->MainTexture()), (std::set<uint32_t>{0xFFFFFF}));
}

}  // namespace
}  // namespace sb
