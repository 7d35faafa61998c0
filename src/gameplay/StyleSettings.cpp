/*
 * Reads and writes a track's style data and drives its colour variants at run time. BindResources
 * supplies the engine objects first; InitializeAt then copies the source material and a sky, and
 * NextColor moves the index and recolours those copies, at once or by tween. The run-time methods
 * share one StyleRuntime block, which lets them be const. They change the copies and not the bound
 * templates, whose colours are read again at later steps.
 */
#include "gameplay/StyleSettings.h"

#include <algorithm>

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/render/MaterialTweens.h"

namespace sb {

LoadResult<StyleSettings> StyleSettings::FromJson(const nlohmann::json& json, const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    StyleSettings s;
    if (root.ExpectObject({"BaseMesh", "EdgeMesh", "LineMesh", "SourceMaterial", "OffsetMaterial", "SkyBoxes",
                           "Horizons", "Particles"})) {
        auto ref = [](JsonNode n) { return n.Ref(); };
        s.BaseMesh = root["BaseMesh"].Ref();
        s.EdgeMesh = root["EdgeMesh"].Ref();
        s.LineMesh = root["LineMesh"].Ref();
        s.SourceMaterial = root["SourceMaterial"].Ref();
        s.OffsetMaterial = root["OffsetMaterial"].Vec2();
        // Skies are stepped through by position (an empty place is skipped); horizons and particles
        // are picked at random, so a bad one is simply left out.
        s.SkyBoxes = root["SkyBoxes"].Entries(ref, {.minCount = kMinSkyBoxes}, DroppedEntry::KeepPlace);
        s.Horizons = root["Horizons"].Entries(ref, {.minCount = 1});
        s.Particles = root["Particles"].Entries(ref, {.minCount = 1});
    }
    // Problems are recorded in the reader while the fields are read, so this check has to follow
    // the last field; a partly filled style is never returned.
    if (reader.Failed()) return reader.Error();
    return s;
}

// Writes the same eight keys that FromJson expects, so the two must change together. The run-time
// state is not written.
nlohmann::json StyleSettings::ToJson() const {
    auto refs = [](const std::vector<AssetRef>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& r : v)
            a.push_back(RefToJson(r));
        return a;
    };
    return {{"BaseMesh", RefToJson(BaseMesh)},
            {"EdgeMesh", RefToJson(EdgeMesh)},
            {"LineMesh", RefToJson(LineMesh)},
            {"SourceMaterial", RefToJson(SourceMaterial)},
            {"OffsetMaterial", Vec2ToJson(OffsetMaterial)},
            {"SkyBoxes", refs(SkyBoxes)},
            {"Horizons", refs(Horizons)},
            {"Particles", refs(Particles)}};
}

}  // namespace sb

// ---- run time -------------------------------------------------------------------------------------

namespace sb {
namespace {

// Has static lifetime, so PickOne can return a reference even when the list is empty.
const MaterialPtr kNoMaterial;

// Relies on RangeInt excluding its upper bound. The reference points into the list, so it must not
// be kept across a new BindResources.
const MaterialPtr& PickOne(const std::vector<MaterialPtr>& list, Random& random) {
    if (list.empty()) return kNoMaterial;
    return list[static_cast<size_t>(random.RangeInt(0, static_cast<int>(list.size())))];
}

}  // namespace

// Replaces the resources only: the index, the direction and the run's material copies stay as they
// are until InitializeAt or NextColor changes them.
void StyleSettings::BindResources(StyleResources resources) const {
    StyleRuntime& rt = runtime_.Get();
    rt.resources = std::move(resources);
    rt.bound = true;
}

// Gives null both for an index outside the list and for an empty place in it, so callers need a
// single check. The pointer refers into the bound list.
const MaterialPtr* StyleSettings::SkyAt(int32_t index) const {
    const auto& skies = runtime_.Get().resources.skyBoxes;
    if (index < 0 || static_cast<size_t>(index) >= skies.size() || !skies[static_cast<size_t>(index)])
        return nullptr;
    return &skies[static_cast<size_t>(index)];
}

void StyleSettings::Initialize(Random& random) const {
    // The mesh count is the exclusive bound: three meshes give a start of 0, 1 or 2, never the
    // last variant, 3.
    InitializeAt(random.RangeInt(0, static_cast<int>(runtime_.Get().resources.meshes.size())));
}

void StyleSettings::InitializeAt(int32_t index) const {
    StyleRuntime& rt = runtime_.Get();
    const int32_t skies = static_cast<int32_t>(rt.resources.skyBoxes.size());
    // With two skies a requested 3 becomes 1. The case without skies is separate because the upper
    // bound would be -1, below the lower one, which std::clamp does not allow.
    rt.index = skies > 0 ? std::clamp(index, 0, std::min(kLastColorIndex, skies - 1)) : 0;
    rt.material = rt.resources.sourceMaterial ? rt.resources.sourceMaterial->Copy() : nullptr;
    if (rt.material) rt.material->SetMainTextureOffset(OffsetMaterial * static_cast<float>(rt.index));
    const MaterialPtr* sky = SkyAt(rt.index);
    rt.skyBox = sky ? (*sky)->Copy() : nullptr;
}

void StyleSettings::NextColor(bool isTween, Component& tweenOwner) const {
    StyleRuntime& rt = runtime_.Get();
    // Looks one step ahead and reverses at either end before moving: going up from 3, n is 4, so
    // the direction becomes -1 and the index 2; going down from 0, the index becomes 1.
    const int32_t n = rt.index + rt.iterator;
    if (n > kLastColorIndex)
        rt.iterator = -1;
    else if (n < 0)
        rt.iterator = 1;
    rt.index += rt.iterator;
    if (isTween)
        SetMaterialTween(tweenOwner);
    else
        SetMaterial();
}

void StyleSettings::SetMaterial() const {
    StyleRuntime& rt = runtime_.Get();
    // The offset is computed from the index and not added to the current one, so repeated steps
    // cannot drift.
    if (rt.material) rt.material->SetMainTextureOffset(OffsetMaterial * static_cast<float>(rt.index));
    const MaterialPtr* sky = SkyAt(rt.index);
    // When the index has no sky, the copy keeps its present colours while the texture offset still
    // changes.
    if (rt.skyBox && sky) {
        rt.skyBox->SetColor("_Color1", (*sky)->GetColor("_Color1"));
        rt.skyBox->SetColor("_Color2", (*sky)->GetColor("_Color2"));
    }
}

void StyleSettings::SetMaterialTween(Component& tweenOwner) const {
    StyleRuntime& rt = runtime_.Get();
    if (rt.material)
        tweens::TextureOffsetTo(tweenOwner, rt.material, OffsetMaterial * static_cast<float>(rt.index),
                                kOffsetBlendSeconds);
    const MaterialPtr* sky = SkyAt(rt.index);
    // The target colours come from the bound sky, while the tweens write to the run's copy.
    if (rt.skyBox && sky) {
        tweens::ColorTo(tweenOwner, rt.skyBox, "_Color1", (*sky)->GetColor("_Color1"), kSkyBlendSeconds);
        tweens::ColorTo(tweenOwner, rt.skyBox, "_Color2", (*sky)->GetColor("_Color2"), kSkyBlendSeconds);
    }
}

const MaterialPtr& StyleSettings::RandomHorizonMaterial(Random& random) const {
    return PickOne(runtime_.Get().resources.horizons, random);
}

const MaterialPtr& StyleSettings::RandomParticleMaterial(Random& random) const {
    return PickOne(runtime_.Get().resources.particles, random);
}

}  // namespace sb
